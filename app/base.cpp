// The module's global objects. As namespace-scope objects they are made before main() runs and
// destroyed after it returns, so they outlive the window, which main() owns.
#include "app/app.h"

ZELK_NETWORK Network;
std::string LoadedName;
std::string LoadedType;
std::string AppDir;
TFormBase* FormBase = nullptr;
