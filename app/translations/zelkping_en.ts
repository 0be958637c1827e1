<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="cs_CZ">
<context>
    <name>LearningView</name>
    <message>
        <source>tahy hry od začátku učení</source>
        <translation>game ticks since learning started</translation>
    </message>
    <message>
        <source>Síť nemá žádnou vrstvu.</source>
        <translation>The network has no layer.</translation>
    </message>
    <message>
        <source>Klepnutím podržíte obrázek pro tuto situaci míče; dalším klepnutím ho uvolníte.</source>
        <translation>A click holds the picture for this situation of the ball; another click releases it.</translation>
    </message>
    <message>
        <source>míč nahoře</source>
        <translation>ball at the top</translation>
    </message>
    <message>
        <source>ZelkPing – průběh učení</source>
        <translation>ZelkPing – learning progress</translation>
    </message>
    <message>
        <source>Blok:</source>
        <translation>Block:</translation>
    </message>
    <message>
        <source>%1 výměn</source>
        <translation>%1 rallies</translation>
    </message>
    <message>
        <source>Síť</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Rozhodování sítě</source>
        <translation>The network&apos;s decisions</translation>
    </message>
    <message>
        <source>Z čeho se síť učí</source>
        <translation>What the network learns from</translation>
    </message>
    <message>
        <source>Na hřišti: levé velké číslo jsou &lt;b&gt;body neuronové sítě&lt;/b&gt; (magentová pálka vlevo), pravé &lt;b&gt;body hráče&lt;/b&gt; (azurová pálka vpravo). &lt;b&gt;dYbat&lt;/b&gt; je krok pálky sítě v posledním tahu, &lt;b&gt;vXball&lt;/b&gt; a &lt;b&gt;vYball&lt;/b&gt; rychlost míče v pixelech za tah.</source>
        <translation>On the playfield: the left big number is &lt;b&gt;the neural network&apos;s score&lt;/b&gt; (magenta bat on the left), the right one &lt;b&gt;the player&apos;s score&lt;/b&gt; (cyan bat on the right). &lt;b&gt;dYbat&lt;/b&gt; is the network bat&apos;s step in the last tick, &lt;b&gt;vXball&lt;/b&gt; and &lt;b&gt;vYball&lt;/b&gt; the ball&apos;s speed in pixels per tick.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Podrženo&lt;/b&gt; – klepnutím uvolníte.</source>
        <translation>&lt;b&gt;Held&lt;/b&gt; – a click releases it.</translation>
    </message>
    <message>
        <source>Klepnutím situaci podržíte.</source>
        <translation>A click holds the situation.</translation>
    </message>
    <message>
        <source>Archiv: &lt;b&gt;%1&lt;/b&gt; vzorů z nejvýše %2; cíle „0.0“ (nahoru) %3, „0.5“ (stát) %4, „1.0“ (dolů) %5&lt;br&gt;Čekající vzory hráče: %6 &amp;nbsp; Čekající vzory trenéra: %7&lt;br&gt;Průchodů učení od začátku učení: %8</source>
        <translation>Archive: &lt;b&gt;%1&lt;/b&gt; patterns of at most %2; targets “0.0” (up) %3, “0.5” (stay) %4, “1.0” (down) %5&lt;br&gt;Player&apos;s waiting patterns: %6 &amp;nbsp; Coach&apos;s waiting patterns: %7&lt;br&gt;Learning passes since learning started: %8</translation>
    </message>
    <message>
        <source>výška míče</source>
        <translation>ball height</translation>
    </message>
    <message>
        <source>míč dole</source>
        <translation>ball at the bottom</translation>
    </message>
    <message>
        <source>výška pálky sítě</source>
        <translation>network bat height</translation>
    </message>
    <message>
        <source>Úspěšnost pálek</source>
        <translation>Bats&apos; success</translation>
    </message>
    <message>
        <source>Jak se síť učí</source>
        <translation>How the network learns</translation>
    </message>
    <message>
        <source>učebnicová (jen váha spoje)</source>
        <translation>textbook (connection weight only)</translation>
    </message>
    <message>
        <source>Podíl vrácených míčů z těch, které k pálce doletěly, v každém bloku výměn: %1, %2; prázdný kroužek je rozehraný blok.</source>
        <translation>The share of the balls that reached the bat that it returned, per block of rallies: %1, %2; a hollow ring is the block being played.</translation>
    </message>
    <message>
        <source>Výměn: %1 &amp;nbsp; Tahů: %2 &amp;nbsp; Rozehraný blok: %3 z %4 výměn&lt;br&gt;%5: poslední blok %6, posledních %7 výměn %8&lt;br&gt;%9: poslední blok %10, posledních %7 výměn %11</source>
        <translation>Rallies: %1 &amp;nbsp; Ticks: %2 &amp;nbsp; Running block: %3 of %4 rallies&lt;br&gt;%5: last block %6, last %7 rallies %8&lt;br&gt;%9: last block %10, last %7 rallies %11</translation>
    </message>
    <message>
        <source>Soupeř</source>
        <translation>Opponent</translation>
    </message>
    <message>
        <source>kladná váha</source>
        <translation>positive weight</translation>
    </message>
    <message>
        <source>záporná</source>
        <translation>negative</translation>
    </message>
    <message>
        <source>%1 spojení, každé jako čára: %2, %3, tloušťka podle velikosti. Kruh vyplněn výstupem neuronu (0 tmavý, 1 světlý), obrys podle váhy prahu.</source>
        <translation>%1 connections, each a line: %2, %3, as thick as its size. Each circle is filled by the neuron&apos;s output (0 dark, 1 bright), its ring by the bias weight.</translation>
    </message>
    <message>
        <source>%1 spojení je příliš mnoho na čáry: mezi každými dvěma vrstvami matice vah jako barvy (řádek na neuron vyšší vrstvy, sloupec na neuron nižší a poslední sloupec váhy prahů; %2, %3), vrstvy jako proužky výstupů neuronů.</source>
        <translation>%1 connections are too many for lines: between each two layers the weight matrix as colours (a row per neuron of the upper layer, a column per neuron below and a last column of bias weights; %2, %3), the layers as strips of their neurons&apos; outputs.</translation>
    </message>
    <message>
        <source>kladné</source>
        <translation>positive</translation>
    </message>
    <message>
        <source>záporné</source>
        <translation>negative</translation>
    </message>
    <message>
        <source>modrá nahoru (0)</source>
        <translation>blue up (0)</translation>
    </message>
    <message>
        <source>červená dolů (1)</source>
        <translation>red down (1)</translation>
    </message>
    <message>
        <source>neuronová síť (levá pálka)</source>
        <translation>neural network (left bat)</translation>
    </message>
    <message>
        <source>soupeř – hráč nebo automatická pálka (pravá)</source>
        <translation>opponent – the player or the automatic bat (right)</translation>
    </message>
    <message>
        <source>trenér: nad čarou dolů</source>
        <translation>coach: down above the line</translation>
    </message>
    <message>
        <source>trenér: pod čarou nahoru</source>
        <translation>coach: up below the line</translation>
    </message>
    <message>
        <source>Výstup sítě pro míč v x = %1, vx = %2, vy = %3 (%4×%4 bodů): %5, šedá stát (0.5), %6. Čáry: pravidlo trenéra pro tentýž míč. Kříž: současná situace. %7</source>
        <translation>The network&apos;s output for the ball at x = %1, vx = %2, vy = %3 (%4×%4 points): %5, grey stay (0.5), %6. Lines: the coach&apos;s rule for the same ball. Cross: the current situation. %7</translation>
    </message>
    <message>
        <source>Rychlost učení</source>
        <translation>Learning rate</translation>
    </message>
    <message>
        <source>Násobek každé změny váhy</source>
        <translation>The factor of every weight change</translation>
    </message>
    <message>
        <source>Setrvačnost</source>
        <translation>Momentum</translation>
    </message>
    <message>
        <source>Podíl minulé změny váhy přidaný k nové</source>
        <translation>The share of the last weight change added to the new one</translation>
    </message>
    <message>
        <source>Zesílení</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>%1; %2 (výchozí %3)</source>
        <translation>%1; %2 (default %3)</translation>
    </message>
    <message>
        <source>„%1“ není číslo.</source>
        <translation>“%1” is not a number.</translation>
    </message>
    <message>
        <source>Doporučené nastavení</source>
        <translation>Recommended settings</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>aspoň %1</source>
        <translation>at least %1</translation>
    </message>
    <message>
        <source>větší než %1</source>
        <translation>above %1</translation>
    </message>
    <message>
        <source>nejvýše %1</source>
        <translation>at most %1</translation>
    </message>
    <message>
        <source>menší než %1</source>
        <translation>below %1</translation>
    </message>
    <message>
        <source>%1 zůstává %2.</source>
        <translation>%1 stays %2.</translation>
    </message>
    <message>
        <source>%1 musí být %2, ne %3.</source>
        <translation>%1 must be %2, not %3.</translation>
    </message>
    <message>
        <source>%1 nebo %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source> Skryté vrstvy (tanh): -1 tmavý, 1 světlý.</source>
        <translation> Hidden layers (tanh): -1 dark, 1 bright.</translation>
    </message>
    <message>
        <source> Skryté vrstvy (ReLU): výstup vůči největšímu ve vrstvě (aspoň 1), záporný tmavý.</source>
        <translation> Hidden layers (ReLU): the output against the largest in its layer (at least 1), negative dark.</translation>
    </message>
    <message>
        <source>Změna platí od příštího kroku učení (počáteční váhy od příštího „Vytvořit síť“ nebo „Start nového učení“); „Vytvořit síť“ a „Start nového učení“ ji zachovají, „Uložit“ ji zapíše do souboru sítě a „Načíst“ ji z něj vezme. Sítě dalších spuštění se učí s naposledy zvoleným nastavením.</source>
        <translation>A change applies from the next learning step (the initial weights from the next “Build network” or “Start new learning”); “Build network” and “Start new learning” keep it, “Save” writes it into the network file and “Load” takes it from there. Networks of later starts learn with the settings chosen last.</translation>
    </message>
    <message>
        <source>Násobek derivace aktivační funkce</source>
        <translation>The factor of the activation function&apos;s derivative</translation>
    </message>
    <message>
        <source>Chyba skrytých neuronů</source>
        <translation>Hidden-neuron error</translation>
    </message>
    <message>
        <source>%1 (každý %2. přílet, bez průzkumu): poslední blok %3</source>
        <translation>%1 (every %2th approach, without exploring): last block %3</translation>
    </message>
    <message>
        <source>Síť sama</source>
        <translation>The network on its own</translation>
    </message>
    <message>
        <source>Tahy sítě čekající na vrácení míče: %1</source>
        <translation>The network&apos;s moves waiting for the ball&apos;s return: %1</translation>
    </message>
    <message>
        <source>Aktivace skrytých vrstev</source>
        <translation>Hidden layers&apos; activation</translation>
    </message>
    <message>
        <source>Aktivační funkce skrytých vrstev; výstupní vrstva zůstává logistická, její výstup 0 až 1 hra čte jako pohyb pálky</source>
        <translation>The hidden layers&apos; activation function; the output layer stays logistic, as the game reads its output of 0 to 1 as the bat&apos;s move</translation>
    </message>
    <message>
        <source>tanh</source>
        <translation>tanh</translation>
    </message>
    <message>
        <source>ReLU</source>
        <translation>ReLU</translation>
    </message>
    <message>
        <source>leaky ReLU (0,01 pod nulou)</source>
        <translation>leaky ReLU (0.01 below zero)</translation>
    </message>
    <message>
        <source>Počáteční váhy</source>
        <translation>Initial weights</translation>
    </message>
    <message>
        <source>škálované podle počtu vstupů</source>
        <translation>scaled by the number of inputs</translation>
    </message>
    <message>
        <source>shoda ve hře</source>
        <translation>agreement in play</translation>
    </message>
    <message>
        <source>shoda s archivem</source>
        <translation>agreement with the archive</translation>
    </message>
    <message>
        <source>chyba učení (vpravo)</source>
        <translation>learning error (right)</translation>
    </message>
    <message>
        <source>Co se síť naučila a jak hraje</source>
        <translation>What the network learned and how it plays</translation>
    </message>
    <message>
        <source>V každém bloku %1 výměn: %2 – v kolika tazích, kdy letí míč k síti, dá síť tentýž pokyn, jaký by v její situaci dal učitel; %3 – kolik vzorů archivu by síť zopakovala (na konci bloku); %4 – střední kvadratická chyba kroků učení (osa vpravo). Vysoká shoda s archivem a nízká ve hře je drift napodobování: síť umí, co viděla, ale vlastní chyby ji zavedou do situací, které nikdy neviděla. Trenér ho napravuje.</source>
        <translation>In each block of %1 rallies: %2 – in how many of the ticks in which the ball flies to the network it gives the move the teacher would give in its situation; %3 – how many of the archive&apos;s patterns the network would repeat (at the block&apos;s end); %4 – the learning steps&apos; mean squared error (right axis). High agreement with the archive and low in play is imitation&apos;s drift: the network knows what it has seen, but its own mistakes lead it into situations it has never seen. The coach mends it.</translation>
    </message>
    <message>
        <source>chyba učení</source>
        <translation>learning error</translation>
    </message>
    <message>
        <source>Poslední blok: shoda ve hře %1, s archivem %2, chyba učení %3</source>
        <translation>Last block: agreement in play %1, with the archive %2, learning error %3</translation>
    </message>
    <message>
        <source>Učitel jako člověk (automatická pálka a trenér):</source>
        <translation>A teacher like a person (automatic bat and coach):</translation>
    </message>
    <message>
        <source>Zpoždění reakce v tazích, 0 až %1 (člověk 6 až 12, tj. 150 až 300 ms): učitel vidí míč, jak byl před tolika tahy</source>
        <translation>Reaction delay in ticks, 0 to %1 (a person&apos;s 6 to 12, that is 150 to 300 ms): the teacher sees the ball as it was that many ticks ago</translation>
    </message>
    <message>
        <source>Zpoždění (tahy):</source>
        <translation>Delay (ticks):</translation>
    </message>
    <message>
        <source>Nejistota, podíl tahů 0 až %1: v tolika tazích stiskne učitel náhodně nahoru, nic nebo dolů</source>
        <translation>Unsteadiness, a share of ticks from 0 to %1: in that many ticks the teacher presses up, nothing or down at random</translation>
    </message>
    <message>
        <source>Nejistota (podíl tahů):</source>
        <translation>Unsteadiness (share of ticks):</translation>
    </message>
    <message>
        <source>napodobováním soupeře a trenéra</source>
        <translation>by imitating the opponent and the coach</translation>
    </message>
    <message>
        <source>z vlastních úspěchů</source>
        <translation>from its own successes</translation>
    </message>
    <message>
        <source>evolucí vah</source>
        <translation>by evolving its weights</translation>
    </message>
    <message>
        <source>vůbec, jen hraje</source>
        <translation>not at all, it only plays</translation>
    </message>
    <message>
        <source>od %1 do %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>Průzkum</source>
        <translation>Exploration</translation>
    </message>
    <message>
        <source>Nejvýše tento podíl tahů nahradí náhodný pohyb; skutečný podíl je tento krát podíl míčů, které síť z posledních 100 příletů nevrátila</source>
        <translation>At most this share of the ticks a random move replaces the network&apos;s; the share explored is this times the share of the balls of the last 100 approaches that the network missed</translation>
    </message>
    <message>
        <source>Příletů na kandidáta</source>
        <translation>Approaches per candidate</translation>
    </message>
    <message>
        <source>Na kolika posledních příletech míče k síti se každý kandidát posuzuje, přehraných na kopii hry</source>
        <translation>On how many of the ball&apos;s last approaches to the network each candidate is judged, replayed on a copy of the game</translation>
    </message>
    <message>
        <source>celé číslo %1</source>
        <translation>a whole number %1</translation>
    </message>
    <message>
        <source>Počáteční krok</source>
        <translation>First step size</translation>
    </message>
    <message>
        <source>Rozptyl změny, kterou kandidát udělá každé váze; dál se přizpůsobuje podle úspěchů</source>
        <translation>The spread of the change a candidate makes to each weight; from there it adapts to the successes</translation>
    </message>
    <message>
        <source>Způsob učení</source>
        <translation>The way it learns</translation>
    </message>
    <message>
        <source>Síť se učí:</source>
        <translation>The network learns:</translation>
    </message>
    <message>
        <source>Zvoleno „%1“, platí od příštího příletu míče; zatím „%2“.</source>
        <translation>Chosen: “%1”, from the ball&apos;s next approach; until then “%2”.</translation>
    </message>
    <message>
        <source>Náhodný tah teď v %1 % tahů; nevrácených z posledních příletů %2 %.</source>
        <translation>A random move now in %1 % of the ticks; of the last approaches %2 % missed.</translation>
    </message>
    <message>
        <source>Kandidátů: %1, převzatých: %2, krok teď %3; tahů na kopiích hry: %4</source>
        <translation>Candidates: %1, taken over: %2, step size now %3; ticks on copies of the game: %4</translation>
    </message>
    <message>
        <source>Skóre na hřišti %1 : %2 plyne z obou podílů: výměna trvá, dokud jedna pálka nechybí, takže při %3 proti %4 prohraje síť asi %5 výměn.</source>
        <translation>The playfield&apos;s score %1 : %2 follows from both rates: a rally lasts until one bat misses, so at %3 against %4 the network loses about %5 of the rallies.</translation>
    </message>
    <message>
        <source>nahoře</source>
        <translation>top</translation>
    </message>
    <message>
        <source>dole</source>
        <translation>bottom</translation>
    </message>
    <message>
        <source>Pro učení z vlastních úspěchů: učebnicová chyba skrytých neuronů a rychlost učení %1, ostatní výchozí; tak se síť v měřených bězích učila nejlépe</source>
        <translation>For learning from its own successes: the textbook hidden-neuron error and learning rate %1, the rest the defaults; with these the network learned best in the measured runs</translation>
    </message>
    <message>
        <source>Pro evoluci: výchozí nastavení, se kterým byla měřena (na rychlosti učení a dalších nastaveních zpětného šíření nezáleží)</source>
        <translation>For evolution: the default settings it was measured with (the learning rate and the other backpropagation settings do not matter)</translation>
    </message>
    <message>
        <source>Chyba skrytého neuronu: s váhou prahu (výchozí) bere od každého neuronu výše jeho deltu krát váhu spoje a ještě krát jeho váhu prahu, učebnicová jen krát váhu spoje</source>
        <translation>A hidden neuron&apos;s error: the bias-weighted rule (the default) takes from each neuron above its delta times the connecting weight and again times its bias weight, the textbook rule times the connecting weight only</translation>
    </message>
    <message>
        <source>s váhou prahu (váha spoje i prahu)</source>
        <translation>bias-weighted (connection and bias weight)</translation>
    </message>
    <message>
        <source>sigmoida (logistická, výchozí)</source>
        <translation>sigmoid (the logistic function, the default)</translation>
    </message>
    <message>
        <source>Jak „Vytvořit síť“ a „Start nového učení“ losují první váhy: rovnoměrně od -0,999 do 0,999 (výchozí), nebo tytéž hodnoty škálované počtem vstupů neuronu (1/√n pro sigmoidu a tanh, √(2/n) pro ReLU)</source>
        <translation>How “Build network” and “Start new learning” draw the first weights: uniform from -0.999 to 0.999 (the default), or the same values scaled by the neuron&apos;s number of inputs (1/√n for sigmoid and tanh, √(2/n) for ReLU)</translation>
    </message>
    <message>
        <source>rovnoměrné od -0,999 do 0,999</source>
        <translation>uniform from -0.999 to 0.999</translation>
    </message>
    <message>
        <source>Síť napodobuje pravou pálku (šipky nebo automatického soupeře) a trenéra: když pravá pálka míč vrátí, naučí se zpětným šířením všechny vzory archivu.</source>
        <translation>The network imitates the right bat (the arrow keys or the automatic opponent) and the coach: whenever the right bat returns the ball, it learns every pattern of the archive by backpropagation.</translation>
    </message>
    <message>
        <source>Síť hraje sama a v části tahů zkouší náhodný pohyb; tahy příletů, které vrátila, se naučí zpětným šířením, tahy nevrácených zahodí. Soupeř jen hraje.</source>
        <translation>The network plays on its own and tries a random move in a share of the ticks; it learns the moves of the approaches it returned by backpropagation and drops those of the balls it missed. The opponent only plays.</translation>
    </message>
    <message>
        <source>Bez zpětného šíření: po každém příletu míče k síti zkusí kandidáta, váhy náhodně posunuté o krok, na posledních příletech přehraných na kopii hry, a převezme ho, není-li horší. Soupeř jen hraje.</source>
        <translation>Without backpropagation: after each approach of the ball it tries a candidate, the weights moved at random by the step size, on the last approaches replayed on a copy of the game, and takes it unless it does worse. The opponent only plays.</translation>
    </message>
    <message>
        <source>Síť jen hraje svými vahami a nic se nemění: tak se posoudí, co umí naučená nebo načtená síť.</source>
        <translation>The network only plays with its weights and nothing changes: the way to judge what a trained or loaded network can do.</translation>
    </message>
    <message>
        <source>Způsob platí od příštího příletu míče k síti, nastavení hned; „Učení“ musí být zaškrtnuté.</source>
        <translation>A way applies from the ball&apos;s next approach to the network, a setting at once; “Learn” must be ticked.</translation>
    </message>
    <message>
        <source>Kroky mezi tahy</source>
        <translation>The steps between ticks</translation>
    </message>
    <message>
        <source>Kroky učení mezi tahy:</source>
        <translation>Learning steps between ticks:</translation>
    </message>
    <message>
        <source>Kolik vzorů archivu se síť naučí mezi dvěma tahy, po řadě od nejstaršího, vedle učení celého archivu při každém vrácení míče; 0 (výchozí) jen při vrácení. Okno jich stihne tolik, kolik dovolí čas do dalšího tahu</source>
        <translation>How many archived patterns the network learns between two ticks, in turn from the oldest, beside learning the whole archive at every return of the ball; 0 (the default) only at the returns. The window does as many as the time until the next tick allows</translation>
    </message>
    <message>
        <source>Zpoždění</source>
        <translation>The delay</translation>
    </message>
    <message>
        <source>Nejistota</source>
        <translation>The unsteadiness</translation>
    </message>
    <message>
        <source>Evoluce mění váhy bez zpětného šíření: rychlost učení, setrvačnost, zesílení, chyba skrytých neuronů a kroky mezi tahy se nepoužijí.</source>
        <translation>Evolution changes the weights without backpropagation: the learning rate, momentum, gain, hidden-error rule and steps between ticks are not used.</translation>
    </message>
    <message>
        <source>Síť se teď neučí: rychlost učení, setrvačnost, zesílení, chyba skrytých neuronů a kroky mezi tahy se použijí, až se bude učit napodobováním nebo z vlastních úspěchů.</source>
        <translation>The network is not learning now: the learning rate, momentum, gain, hidden-error rule and steps between ticks are used once it learns by imitation or from its own successes.</translation>
    </message>
    <message>
        <source>Mezi tahy se síť naučí %1 vzorů za tah.</source>
        <translation>Between ticks the network learns %1 patterns a tick.</translation>
    </message>
    <message>
        <source>Mezi tahy se stihne jen %1 vzorů za tah z %2: víc nedovolí čas do dalšího tahu.</source>
        <translation>Between ticks there is time for only %1 patterns a tick of %2: the time until the next tick allows no more.</translation>
    </message>
    <message>
        <source>převzato</source>
        <translation>taken over</translation>
    </message>
    <message>
        <source>; %1 tahů sítě převzal člověk (s učením má klesat)</source>
        <translation>; a person took over %1 of the network&apos;s ticks (falling as it learns)</translation>
    </message>
    <message>
        <source>pravidlo označí situace sítě</source>
        <translation>the rule labels the network&apos;s situations</translation>
    </message>
    <message>
        <source>člověk převezme pálku sítě</source>
        <translation>a person takes over the network&apos;s bat</translation>
    </message>
    <message>
        <source>Co dělá zaškrtnutý Trenér: pravidlo automatické pálky označí každou situaci pálky sítě, nebo člověk převezme pálku sítě: když letí míč k síti, šipky řídí pálku sítě místo její vlastní, a co člověk udělá, se síť naučí; bez šipek hraje síť. Se „Sledovat míč“ převezme pálku automatická pálka, když usoudí, že síť míč nechytí.</source>
        <translation>What the ticked Coach does: the automatic bat&apos;s rule labels every situation of the network&apos;s bat, or a person takes over the network&apos;s bat: while the ball flies to the network, the arrow keys steer the network&apos;s bat instead of its own output, and the network learns what the person does; without the keys the network plays. With &quot;Follow ball&quot; the automatic bat takes over where it judges the network will miss the ball.</translation>
    </message>
    <message>
        <source>Trenér:</source>
        <translation>Coach:</translation>
    </message>
    <message>
        <source>Pro napodobování s trenérem: učebnicová chyba skrytých neuronů, rychlost učení %1, počáteční váhy škálované podle počtu vstupů a %2 kroků učení mezi tahy, ostatní výchozí; tak se síť s trenérem (pravidlem i převzetím pálky) naučí hrát za pět až deset minut hry a tak se sítě všech zkoušených tvarů učí nejlépe i v dlouhém učení. Bez trenéra se napodobování vlastní chyby sítě nenaučí, ať je nastavení jakékoli.</source>
        <translation>For imitation with the coach: the textbook hidden-neuron error, learning rate %1, the first weights scaled to the number of inputs and %2 learning steps between ticks, the rest the defaults; so the network learns to play with the coach (the rule or a person taking its bat over) in five to ten minutes of play, and networks of every shape tried learn best in long runs too. Without the coach, imitation does not learn the network's own mistakes, whatever the settings.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Soubory INI (*.ini)</source>
        <translation>INI files (*.ini)</translation>
    </message>
    <message>
        <source>Uložit naučenou síť?</source>
        <translation>Save the learned network?</translation>
    </message>
    <message>
        <source>Uložit</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Neukládat</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Zrušit</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFormBase</name>
    <message>
        <source>má %1 neuronů, povoleno je nejvýše %2</source>
        <translation>it has %1 neurons, at most %2 are allowed</translation>
    </message>
    <message>
        <source>potřebovala by %1 vah, povoleno je nejvýše %2. Počítají se všechny váhy: spojení mezi vrstvami (%3), váhy prahů, jedna na neuron (%4), a váhy vstupní vrstvy, jedna na vstupní neuron (%5)</source>
        <translation>it would need %1 weights, at most %2 are allowed. All weights count: the connections between layers (%3), the bias weights, one per neuron (%4), and the input layer&apos;s weights, one per input neuron (%5)</translation>
    </message>
    <message>
        <source>má příliš mnoho vrstev, povoleno je nejvýše %1</source>
        <translation>it has too many layers, at most %1 are allowed</translation>
    </message>
    <message>
        <source>její počty neuronů se nevejdou do 32 bitů</source>
        <translation>its neuron counts do not fit in 32 bits</translation>
    </message>
    <message>
        <source>Soubor „%1“ nelze načíst: neexistuje.</source>
        <translation>The file “%1” cannot be loaded: it does not exist.</translation>
    </message>
    <message>
        <source>Soubor „%1“ nelze načíst: není to obyčejný soubor, nebo ho nelze číst.</source>
        <translation>The file “%1” cannot be loaded: it is not a regular file, or it cannot be read.</translation>
    </message>
    <message>
        <source>Soubor „%1“ nelze načíst: je větší než %2 MB nebo má více než %3 řádků.</source>
        <translation>The file “%1” cannot be loaded: it is larger than %2 MB or has more than %3 lines.</translation>
    </message>
    <message>
        <source>Soubor „%1“ není soubor neuronové sítě: chybí v něm oddíl [%2].</source>
        <translation>The file “%1” is not a neural network file: it has no [%2] section.</translation>
    </message>
    <message>
        <source>Soubor „%1“ neudává tvar sítě: v oddílu [%2] chybí hodnota Network.</source>
        <translation>The file “%1” gives no network shape: its [%2] section has no Network value.</translation>
    </message>
    <message>
        <source>neudává žádnou vrstvu</source>
        <translation>it names no layer</translation>
    </message>
    <message>
        <source>vrstvě %1 chybí počet neuronů</source>
        <translation>layer %1 has no number of neurons</translation>
    </message>
    <message>
        <source>počet neuronů vrstvy %1, „%2“, není celé číslo</source>
        <translation>the number of neurons of layer %1, “%2”, is not a whole number</translation>
    </message>
    <message>
        <source>vrstva %1 nemá žádný neuron</source>
        <translation>layer %1 has no neuron</translation>
    </message>
    <message>
        <source>má jen jednu vrstvu, síť potřebuje vstupní a výstupní vrstvu</source>
        <translation>it has only one layer; a network needs an input and an output layer</translation>
    </message>
    <message>
        <source>Soubor „%1“ neobsahuje síť, kterou lze načíst: nastavení učení %2=%3 je chybné, %4.</source>
        <translation>The file “%1” holds no network that can be loaded: the learning setting %2=%3 is wrong, %4.</translation>
    </message>
    <message>
        <source>Soubor „%2“ neobsahuje síť, která se může učit. Tvar „%1“: %3.</source>
        <translation>The file “%2” holds no network that can learn. The shape “%1”: %3.</translation>
    </message>
    <message>
        <source>Síť tvaru „%1“ v souboru „%2“ je příliš velká: %3.</source>
        <translation>The network of shape “%1” in the file “%2” is too large: %3.</translation>
    </message>
    <message>
        <source> Síť zůstává beze změny.</source>
        <translation> The network stays as it was.</translation>
    </message>
    <message>
        <source>Tvar neuronové sítě (např.: 5-3-10-1, 5 vstupy Xball, Yball, vXball, vYball, Ybat a 1 výstup dYbat)</source>
        <translation>Network shape (e.g.: 5-3-10-1, 5 inputs Xball, Yball, vXball, vYball, Ybat and 1 output dYbat)</translation>
    </message>
    <message>
        <source>Synapse %1</source>
        <translation>Synapses %1</translation>
    </message>
    <message>
        <source>Celkem naučených vzorů</source>
        <translation>Total patterns learned</translation>
    </message>
    <message>
        <source>Počet naučených vzorků</source>
        <translation>Number of patterns learned</translation>
    </message>
    <message>
        <source>Vytvořit síť</source>
        <translation>Build network</translation>
    </message>
    <message>
        <source>Vytvoří novou neuronovou síť</source>
        <translation>Builds a new neural network</translation>
    </message>
    <message>
        <source>Uložit</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Start nového učení</source>
        <translation>Start new learning</translation>
    </message>
    <message>
        <source>Začít nové učení - rozhodit váhy</source>
        <translation>Start learning anew - scatter the weights</translation>
    </message>
    <message>
        <source>Načíst</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Učení</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>Zapnutý proces učení</source>
        <translation>Learning switched on</translation>
    </message>
    <message>
        <source>Oboustranné podání</source>
        <translation>Serves from both sides</translation>
    </message>
    <message>
        <source>Sledovat míč</source>
        <translation>Follow ball</translation>
    </message>
    <message>
        <source>Automatická pálka - uměný protivník</source>
        <translation>Automatic bat - an artificial opponent</translation>
    </message>
    <message>
        <source>1000 cyklů</source>
        <translation>1000 cycles</translation>
    </message>
    <message>
        <source>Rychlocyklus</source>
        <translation>Fast cycle</translation>
    </message>
    <message>
        <source>Zapnout rychlý režim</source>
        <translation>Switch the fast mode on</translation>
    </message>
    <message>
        <source>Gravitace</source>
        <translation>Gravity</translation>
    </message>
    <message>
        <source>Zapnout gravitaci</source>
        <translation>Switch gravity on</translation>
    </message>
    <message>
        <source>Zpomalení míče</source>
        <translation>Ball slowdown</translation>
    </message>
    <message>
        <source>Zapnout zpomalování míče</source>
        <translation>Switch the ball&apos;s slowing down on</translation>
    </message>
    <message>
        <source>Trenér</source>
        <translation>Coach</translation>
    </message>
    <message>
        <source>Automatický soupeř radí síti i v situacích její vlastní pálky</source>
        <translation>The automatic opponent also advises the network in its own bat&apos;s situations</translation>
    </message>
    <message>
        <source>Pálka neuronové sítě</source>
        <translation>The neural network&apos;s bat</translation>
    </message>
    <message>
        <source>Pálka hráče</source>
        <translation>The player&apos;s bat</translation>
    </message>
    <message>
        <source>Míč</source>
        <translation>Ball</translation>
    </message>
    <message>
        <source>archív vzorů</source>
        <translation>pattern archive</translation>
    </message>
    <message>
        <source>dYbat: pohyb pálky neuronové sítě v ose Y v posledním tahu, v pixelech (záporný nahoru)</source>
        <translation>dYbat: the neural network bat&apos;s move along Y in the last tick, in pixels (negative is up)</translation>
    </message>
    <message>
        <source>vXball: rychlost míče v ose X, v pixelech za tah (kladná k hráči)</source>
        <translation>vXball: the ball&apos;s speed along X, in pixels per tick (positive towards the player)</translation>
    </message>
    <message>
        <source>vYball: rychlost míče v ose Y, v pixelech za tah (kladná dolů)</source>
        <translation>vYball: the ball&apos;s speed along Y, in pixels per tick (positive is down)</translation>
    </message>
    <message>
        <source>Průběh</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Okno s průběhem učení: úspěšnost obou pálek, síť a její rozhodování</source>
        <translation>A window with the learning&apos;s progress: both bats&apos; success, the network and its decisions</translation>
    </message>
    <message>
        <source>Body hráče</source>
        <translation>The player&apos;s score</translation>
    </message>
    <message>
        <source>Body neuronové sítě</source>
        <translation>The neural network&apos;s score</translation>
    </message>
    <message>
        <source>Síť tvaru „%1“ je příliš velká: %2.</source>
        <translation>The network of shape “%1” is too large: %2.</translation>
    </message>
    <message>
        <source>Tvar sítě „%1“ nelze použít: %2.</source>
        <translation>The network shape “%1” cannot be used: %2.</translation>
    </message>
    <message>
        <source>musí být číslo %1</source>
        <translation>must be a number %1</translation>
    </message>
    <message>
        <source>musí být %1</source>
        <translation>must be %1</translation>
    </message>
</context>
</TS>
