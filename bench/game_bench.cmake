zelk_add_bench(game_bench game_bench.cpp)
target_link_libraries(game_bench PRIVATE zelk_game)
