<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="cs_CZ">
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
        <source>Tvar sítě „%1“ v souboru „%2“ neudává žádný neuron.</source>
        <translation>The network shape “%1” in the file “%2” gives no neuron.</translation>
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
        <source>Tvar neuronové sítě (např.: 5-3-10-1, 5 vstupy Xball , Yball, vXball, vYball, Ybat a 1 výstup dYbat)</source>
        <translation>Network shape (e.g.: 5-3-10-1, 5 inputs Xball, Yball, vXball, vYball, Ybat and 1 output dYbat)</translation>
    </message>
    <message>
        <source>Synapse %1</source>
        <translation>Synapses %1</translation>
    </message>
    <message>
        <source>Pohyb pálky v ose Y</source>
        <translation>The bat&apos;s move along Y</translation>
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
        <source>Pohyb míče v ose X</source>
        <translation>The ball&apos;s move along X</translation>
    </message>
    <message>
        <source>Pohyb míče v ose Y</source>
        <translation>The ball&apos;s move along Y</translation>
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
        <source>Síť tvaru „%1“ je příliš velká: %2. Zůstává prázdná síť.</source>
        <translation>The network of shape “%1” is too large: %2. An empty network remains.</translation>
    </message>
</context>
</TS>
