<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de">
<context>
    <name>AcuityTestGUI</name>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>nicht erkannt</source>
        <translation>not recognised</translation>
    </message>
    <message>
        <source>Visus </source>
        <translation>Visual acuity </translation>
    </message>
</context>
<context>
    <name>AcuityTestStep</name>
    <message>
        <source>Sehschärfe</source>
        <translation>Visual acuity</translation>
    </message>
    <message>
        <source>Sehschärfe </source>
        <translation>Visual acuity </translation>
    </message>
</context>
<context>
    <name>AkkomoTestGUI</name>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>unendlich</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>dpt</source>
        <translation>dpt</translation>
    </message>
    <message>
        <source>Gbr</source>
        <translation>Usable</translation>
    </message>
    <message>
        <source>Max.  Akkommodation</source>
        <translation>Max.  accommodation</translation>
    </message>
    <message>
        <source>freie Strecke</source>
        <translation>free distance</translation>
    </message>
    <message>
        <source>Gebr. Akkommodation</source>
        <translation>Usable accommodation</translation>
    </message>
</context>
<context>
    <name>AmslerTestGUI</name>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Weisser Punkt in der Mitte des Quadrats erkannt?</source>
        <translation>White dot in the centre of the square seen?</translation>
    </message>
    <message>
        <source>Gitternetzquadrat komplett sichtbar?</source>
        <translation>Grid square completely visible?</translation>
    </message>
    <message>
        <source>Alle Linien im Gitternetzquadrat parallel?</source>
        <translation>All lines in the grid square parallel?</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Verdacht auf Netz-
hautschädigung</source>
        <translation>Suspected retinal
damage</translation>
    </message>
</context>
<context>
    <name>AmslerTestStep</name>
    <message>
        <source>Bitte halten Sie dem Probanden den Amsler-Test in einem Abstand von 40cm vor das jeweilige Auge!</source>
        <translation>Please hold the Amsler test in front of the subject&apos;s eye being tested at a distance of 40cm!</translation>
    </message>
    <message>
        <source>Anweisung für manuellen Test</source>
        <translation>Instructions for the manual test</translation>
    </message>
    <message>
        <source>Amsler</source>
        <translation>Amsler</translation>
    </message>
</context>
<context>
    <name>AstigmatismGuiClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
</context>
<context>
    <name>AstigmatismTestGUI</name>
    <message>
        <source>Prüfen Sie ob der Proband eine der Linien schärfer oder dicker wahrnimmt.</source>
        <translation>Check whether the subject sees one of the lines sharper or thicker.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>AstigmatismTestStep</name>
    <message>
        <source>Astigmatismus</source>
        <translation>Astigmatism</translation>
    </message>
</context>
<context>
    <name>ColorTestGUI</name>
    <message>
        <source>erkannt</source>
        <translation>recognised</translation>
    </message>
    <message>
        <source>nicht erkannt</source>
        <translation>not recognised</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>ColorTestStep</name>
    <message>
        <source>Farbtest (Gerät)</source>
        <translation>Colour test (device)</translation>
    </message>
    <message>
        <source>Farbtest (Gerät) </source>
        <translation>Colour test (device) </translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>ColorWidget</name>
    <message>
        <source>Tafel</source>
        <translation>Plate</translation>
    </message>
</context>
<context>
    <name>ContrastTestGUI</name>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>nicht erkannt</source>
        <translation>not recognised</translation>
    </message>
</context>
<context>
    <name>ContrastTestStep</name>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
</context>
<context>
    <name>DistanceGuiClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>QWidget#DistanceGuiClass { 
background-color: transparent
}
QPushButton#symbol_near, QPushButton#symbol_far {
border: 1px outset rgb(130,130,130);
border-radius: 10px;
background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(246,247,250), stop:0.6 rgba(208, 209,213,180), stop:1 rgba(170, 171,176,180));
}
QPushButton#symbol_near:pressed, QPushButton#symbol_far:pressed {
border: 1px inset #8f8f91;
background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dadbde, stop:1 #f6f7fa);
}</source>
        <translation>QWidget#DistanceGuiClass { 
background-color: transparent
}
QPushButton#symbol_near, QPushButton#symbol_far {
border: 1px outset rgb(130,130,130);
border-radius: 10px;
background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(246,247,250), stop:0.6 rgba(208, 209,213,180), stop:1 rgba(170, 171,176,180));
}
QPushButton#symbol_near:pressed, QPushButton#symbol_far:pressed {
border: 1px inset #8f8f91;
background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dadbde, stop:1 #f6f7fa);
}</translation>
    </message>
</context>
<context>
    <name>DistanceGuiHClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>QWidget#DistanceGuiClass { 
background-color: transparent
}
</source>
        <translation>QWidget#DistanceGuiClass { 
background-color: transparent
}
</translation>
    </message>
    <message>
        <source>0,33</source>
        <translation>0.33</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
</context>
<context>
    <name>DistanceWidget</name>
    <message>
        <source>unendlich</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DistanceWidgetH</name>
    <message>
        <source>unendlich</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>Mirelta</source>
        <translation>Mirelta</translation>
    </message>
    <message>
        <source>Die eingegebene Entfernung muss im Intervall von 0.33m - 20m liegen.</source>
        <translation>The distance entered must lie between 0.33 m and 20 m.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DogTestGUI</name>
    <message>
        <source>Prüfen Sie ob der Proband die Buchstaben &quot;DOG&quot; korrekt erkennt.</source>
        <translation>Check whether the subject recognises the letters &quot;DOG&quot; correctly.</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Nein - Zusammenlaufend</source>
        <translation>No - converging</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>Nein - Auseinanderlaufend</source>
        <translation>No - diverging</translation>
    </message>
</context>
<context>
    <name>DogTestStep</name>
    <message>
        <source>DOG</source>
        <translation>DOG</translation>
    </message>
</context>
<context>
    <name>DuochromeTestGUI</name>
    <message>
        <source>Prüfen Sie ob der Proband die kleineren Kreise im grünen oder roten Rechteck schärfer wahrnimmt.</source>
        <translation>Check whether the subject sees the smaller circles sharper in the green or in the red rectangle.</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>grüne Kreise schärfer</source>
        <translation>green circles sharper</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>rote Kreise schärfer</source>
        <translation>red circles sharper</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
</context>
<context>
    <name>DuochromeTestStep</name>
    <message>
        <source>Duochrome</source>
        <translation>Duochrome</translation>
    </message>
</context>
<context>
    <name>Eyes</name>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Binokular</source>
        <translation>Binocular</translation>
    </message>
    <message>
        <source>Kein</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>FusionsTestGUI</name>
    <message>
        <source>Prüfen Sie ob der Proband die beiden Striche vertikal untereinander wahrnimmt.</source>
        <translation>Check whether the subject sees the two lines vertically one above the other.</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
</context>
<context>
    <name>FusionsTestStep</name>
    <message>
        <source>Fusionstest</source>
        <translation>Fusion test</translation>
    </message>
</context>
<context>
    <name>GlareTestStep</name>
    <message>
        <source>Blendung</source>
        <translation>Glare</translation>
    </message>
</context>
<context>
    <name>GlassesWidget</name>
    <message>
        <source>ohne</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Lesebrille</source>
        <translation>reading glasses</translation>
    </message>
    <message>
        <source>Bifokalbrille</source>
        <translation>bifocals</translation>
    </message>
    <message>
        <source>Trifokalbrille</source>
        <translation>trifocals</translation>
    </message>
    <message>
        <source>Gleitsichtbrille</source>
        <translation>varifocals</translation>
    </message>
    <message>
        <source>BAP-Brille</source>
        <translation>VDU glasses</translation>
    </message>
    <message>
        <source>Kontaktlinsen</source>
        <translation>contact lenses</translation>
    </message>
    <message>
        <source>Fernbrille</source>
        <translation>distance glasses</translation>
    </message>
</context>
<context>
    <name>GlobalRanges</name>
    <message>
        <source>kein Bereich</source>
        <translation>no range</translation>
    </message>
    <message>
        <source>Nahbereich</source>
        <translation>Near range</translation>
    </message>
    <message>
        <source>Zwischenbereich</source>
        <translation>Intermediate range</translation>
    </message>
    <message>
        <source>Fernbereich</source>
        <translation>Far range</translation>
    </message>
    <message>
        <source>Unendlich</source>
        <translation>Infinity</translation>
    </message>
    <message>
        <source>Alle Bereiche</source>
        <translation>All ranges</translation>
    </message>
</context>
<context>
    <name>HyperopiaTestGUI</name>
    <message>
        <source>Bitte prüfen Sie zunächst bei einer Visusstufe,
die Ihr Proband noch erkennen kann.</source>
        <translation>Please first test at an acuity level
that your subject can still recognise.</translation>
    </message>
    <message>
        <source>fern</source>
        <translation>far</translation>
    </message>
    <message>
        <source>dpt</source>
        <translation>dpt</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>normalsichtig</source>
        <translation>normal sighted</translation>
    </message>
    <message>
        <source>Verdacht auf</source>
        <translation>Suspected</translation>
    </message>
    <message>
        <source>Hyperopie</source>
        <translation>Hyperopia</translation>
    </message>
</context>
<context>
    <name>HyperopiaTestStep</name>
    <message>
        <source>Hyperopie</source>
        <translation>Hyperopia</translation>
    </message>
</context>
<context>
    <name>HyperopiaTestWidget</name>
    <message>
        <source>gleich</source>
        <translation>equal</translation>
    </message>
    <message>
        <source>besser</source>
        <translation>better</translation>
    </message>
    <message>
        <source>schlechter</source>
        <translation>worse</translation>
    </message>
</context>
<context>
    <name>InfoWindowGuiClass</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>
QProgressBar{ 
border-style: inset;
border-width: 1px;
border-radius: 13;
border-color: rgb(199, 197, 183);
background-color: rgba(140, 150, 255, 20);
}

QProgressBar::chunk {
border-style: solid;
border-width: 1px;
border-color: rgb(240, 240, 240);
border-radius: 12;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(150,207,250), stop: 0.5 rgb(108,188,247), stop: 0.6 rgb(108,188,247), stop: 1 rgb(150,207,250));
}
</source>
        <translation>
QProgressBar{ 
border-style: inset;
border-width: 1px;
border-radius: 13;
border-color: rgb(199, 197, 183);
background-color: rgba(140, 150, 255, 20);
}

QProgressBar::chunk {
border-style: solid;
border-width: 1px;
border-color: rgb(240, 240, 240);
border-radius: 12;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(150,207,250), stop: 0.5 rgb(108,188,247), stop: 0.6 rgb(108,188,247), stop: 1 rgb(150,207,250));
}
</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>IshiharaTestGUI</name>
    <message>
        <source>Ishihara-Testtafeln richtig erkannt</source>
        <translation>Ishihara plates recognised correctly</translation>
    </message>
    <message>
        <source>Ishihara-Testtafeln falsch erkannt</source>
        <translation>Ishihara plates recognised wrongly</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>IshiharaTestStep</name>
    <message>
        <source>Ishihara</source>
        <translation>Ishihara</translation>
    </message>
    <message>
        <source>Anweisung für manuellen Test</source>
        <translation>Instructions for the manual test</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie die Farbsehfähigkeit des Probanden mit Hilfe der 
Ishihara-Farbtafeln.
</source>
        <translation>Please test the subject&apos;s colour vision with the 
Ishihara colour plates.
</translation>
    </message>
</context>
<context>
    <name>KonfTools</name>
    <message>
        <source>G37 Landoltringe</source>
        <translation>G37 Landolt rings</translation>
    </message>
    <message>
        <source>G37 Buchstaben</source>
        <translation>G37 letters</translation>
    </message>
    <message>
        <source>G37 Zahlen</source>
        <translation>G37 numbers</translation>
    </message>
    <message>
        <source>G25 Landoltringe</source>
        <translation>G25 Landolt rings</translation>
    </message>
    <message>
        <source>G25 Buchstaben</source>
        <translation>G25 letters</translation>
    </message>
    <message>
        <source>G25 Zahlen</source>
        <translation>G25 numbers</translation>
    </message>
    <message>
        <source>FeV Gruppe 1</source>
        <translation>FeV group 1</translation>
    </message>
    <message>
        <source>FeV Gruppe 2</source>
        <translation>FeV group 2</translation>
    </message>
    <message>
        <source>Kontrast- und Blendung</source>
        <translation>Contrast and glare</translation>
    </message>
    <message>
        <source>EM 1</source>
        <translation>EM 1</translation>
    </message>
    <message>
        <source>EN 473</source>
        <translation>EN 473</translation>
    </message>
    <message>
        <source>Piloten Klasse 2</source>
        <translation>Pilots class 2</translation>
    </message>
</context>
<context>
    <name>LoadGui</name>
    <message>
        <source>Untersuchung wird geladen</source>
        <translation>Loading the exam</translation>
    </message>
</context>
<context>
    <name>LoadGuiClass</name>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Mirelta wird gestartet...</source>
        <translation>Mirelta is starting...</translation>
    </message>
</context>
<context>
    <name>LoadGuiSmallClass</name>
    <message>
        <source>load</source>
        <translation>load</translation>
    </message>
    <message>
        <source>QPushButton { 
background-color: transparent;
}</source>
        <translation>QPushButton { 
background-color: transparent;
}</translation>
    </message>
    <message>
        <source>Zusammenfassung wird aktualisiert</source>
        <translation>Updating the summary</translation>
    </message>
    <message>
        <source>bitte warten...</source>
        <translation>please wait...</translation>
    </message>
</context>
<context>
    <name>PeriMonoLTestGUI</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>erkannt</source>
        <translation>seen</translation>
    </message>
    <message>
        <source>nicht erkannt</source>
        <translation>not seen</translation>
    </message>
    <message>
        <source>Test abgeschlossen.</source>
        <translation>Test completed.</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>PeriMonoLTestStep</name>
    <message>
        <source>Gesichtsfeld Monokular Links</source>
        <translation>Visual field monocular left</translation>
    </message>
</context>
<context>
    <name>PeriMonoRTestGUI</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>erkannt</source>
        <translation>seen</translation>
    </message>
    <message>
        <source>nicht erkannt</source>
        <translation>not seen</translation>
    </message>
    <message>
        <source>Test abgeschlossen.</source>
        <translation>Test completed.</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>PeriMonoRTestStep</name>
    <message>
        <source>Gesichtsfeld Monokular Rechts</source>
        <translation>Visual field monocular right</translation>
    </message>
</context>
<context>
    <name>PeriTestGUI</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>erkannt</source>
        <translation>seen</translation>
    </message>
    <message>
        <source>nicht erkannt</source>
        <translation>not seen</translation>
    </message>
    <message>
        <source>Test abgeschlossen.</source>
        <translation>Test completed.</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>PeriTestStep</name>
    <message>
        <source>Gesichtsfeld (Auto)</source>
        <translation>Visual field (auto)</translation>
    </message>
</context>
<context>
    <name>PhoriaTestGUI</name>
    <message>
        <source>Orthophorie</source>
        <translation>Orthophoria</translation>
    </message>
    <message>
        <source>Hypophorie</source>
        <translation>Hypophoria</translation>
    </message>
    <message>
        <source>Exophorie</source>
        <translation>Exophoria</translation>
    </message>
    <message>
        <source>Esophorie</source>
        <translation>Esophoria</translation>
    </message>
    <message>
        <source>Hyperphorie</source>
        <translation>Hyperphoria</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>PhoriaTestStep</name>
    <message>
        <source>Phorie</source>
        <translation>Phoria</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestGUI</name>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Note 1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <source>Note 2</source>
        <translation>Note 2</translation>
    </message>
    <message>
        <source>Note 3</source>
        <translation>Note 3</translation>
    </message>
    <message>
        <source>Note 4</source>
        <translation>Note 4</translation>
    </message>
    <message>
        <source>Note 5</source>
        <translation>Note 5</translation>
    </message>
    <message>
        <source>Note 6</source>
        <translation>Note 6</translation>
    </message>
    <message>
        <source>Note 7</source>
        <translation>Note 7</translation>
    </message>
    <message>
        <source>Note 8</source>
        <translation>Note 8</translation>
    </message>
    <message>
        <source>Note 9</source>
        <translation>Note 9</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Auf welche Musiknote zeigt der Pfeil?</source>
        <translation>Which musical note does the arrow point to?</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestGUIT2</name>
    <message>
        <source>keinen</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Buchstabe A</source>
        <translation>Letter A</translation>
    </message>
    <message>
        <source>Buchstabe B</source>
        <translation>Letter B</translation>
    </message>
    <message>
        <source>Buchstabe C</source>
        <translation>Letter C</translation>
    </message>
    <message>
        <source>Buchstabe D</source>
        <translation>Letter D</translation>
    </message>
    <message>
        <source>Buchstabe E</source>
        <translation>Letter E</translation>
    </message>
    <message>
        <source>links von Buchstabe A</source>
        <translation>left of letter A</translation>
    </message>
    <message>
        <source>rechts von Buchstabe E</source>
        <translation>right of letter E</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Durch welchen Buchstaben verläuft die vertikale Linie?</source>
        <translation>Through which letter does the vertical line run?</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestStep</name>
    <message>
        <source>Phorie Horizontal Noten</source>
        <translation>Horizontal phoria, notes</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestStepT2</name>
    <message>
        <source>Phorie Horizontal Buchstaben</source>
        <translation>Horizontal phoria, letters</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestGUI</name>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Note 1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <source>Note 2</source>
        <translation>Note 2</translation>
    </message>
    <message>
        <source>Note 3</source>
        <translation>Note 3</translation>
    </message>
    <message>
        <source>Note 4</source>
        <translation>Note 4</translation>
    </message>
    <message>
        <source>Note 5</source>
        <translation>Note 5</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Durch welche Musiknote verläuft die gestrichelte Linie?</source>
        <translation>Through which musical note does the dashed line run?</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestGUIT2</name>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Zahl 1</source>
        <translation>Number 1</translation>
    </message>
    <message>
        <source>Zahl 2</source>
        <translation>Number 2</translation>
    </message>
    <message>
        <source>Zahl 3</source>
        <translation>Number 3</translation>
    </message>
    <message>
        <source>oberhalb von Zahl 1</source>
        <translation>above number 1</translation>
    </message>
    <message>
        <source>unterhalb von Zahl 3</source>
        <translation>below number 3</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Durch welche Zahl verläuft die horizontale Linie?</source>
        <translation>Through which number does the horizontal line run?</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestStep</name>
    <message>
        <source>Phorie Vertikal Noten</source>
        <translation>Vertical phoria, notes</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestStepT2</name>
    <message>
        <source>Phorie Vertikal Zahlen</source>
        <translation>Vertical phoria, numbers</translation>
    </message>
</context>
<context>
    <name>RecoveryAgeGUIClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Alter des Probanden:</source>
        <translation>Subject&apos;s age:</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>RecoveryAgeWidget</name>
    <message>
        <source>Alter des Probanden:</source>
        <translation>Subject&apos;s age:</translation>
    </message>
</context>
<context>
    <name>RecoveryTestGUI</name>
    <message>
        <source>Prüfen Sie wie lange der Proband, nach der Blendung, benötigt bis das Bild korrekt erkannt wird.</source>
        <translation>Check how long the subject needs, after the glare, to recognise the picture correctly.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Test beendet</source>
        <translation>Test finished</translation>
    </message>
    <message>
        <source>Gerät wird initialisiert</source>
        <translation>Initialising the device</translation>
    </message>
    <message>
        <source>Test erneut starten...</source>
        <translation>Restart the test...</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Blendung</source>
        <translation>Glare</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
</context>
<context>
    <name>RecoveryTestStep</name>
    <message>
        <source>Recovery</source>
        <translation>Recovery</translation>
    </message>
</context>
<context>
    <name>SequenceSettingsWidget</name>
    <message>
        <source>Sehhilfe</source>
        <translation>Visual aid</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Voreinstellung der Entfernungen</source>
        <translation>Distance presets</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
</context>
<context>
    <name>SequenzresultGuiClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>qWidget
{
border: 1px solid green;
background-color: red;
}</source>
        <translation>qWidget
{
border: 1px solid green;
background-color: red;
}</translation>
    </message>
    <message>
        <source>QScrollBar:vertical {
border: 1px solid white;
background: white;
width: 12px;
margin: 1px 0 1px 0;
}
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {
background: none;
}
QScrollBar::handle:vertical {
background: rgb(150,150,150);
border: none;
border-radius: 5px;
}
QScrollBar::add-line:vertical {
border: none;
background: black;
height: 0px;
subcontrol-position: bottom;
subcontrol-origin: margin;
}
QScrollBar::sub-line:vertical {
border: none;
background: #32CC99;
height: 0px;
subcontrol-position: top;
subcontrol-origin: margin;
}</source>
        <translation>QScrollBar:vertical {
border: 1px solid white;
background: white;
width: 12px;
margin: 1px 0 1px 0;
}
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {
background: none;
}
QScrollBar::handle:vertical {
background: rgb(150,150,150);
border: none;
border-radius: 5px;
}
QScrollBar::add-line:vertical {
border: none;
background: black;
height: 0px;
subcontrol-position: bottom;
subcontrol-origin: margin;
}
QScrollBar::sub-line:vertical {
border: none;
background: #32CC99;
height: 0px;
subcontrol-position: top;
subcontrol-origin: margin;
}</translation>
    </message>
</context>
<context>
    <name>StereoWidget</name>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Obere Zeile erkannt? </source>
        <translation>Top row recognised? </translation>
    </message>
    <message>
        <source>Untere Zeile erkannt? </source>
        <translation>Bottom row recognised? </translation>
    </message>
</context>
<context>
    <name>StereopsisTestGUI</name>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>StereopsisTestStep</name>
    <message>
        <source>Stereotest</source>
        <translation>Stereo test</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>TestGUI</name>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>TestStep</name>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>unendlich</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>Binokular</source>
        <translation>Binocular</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Akkommodation</source>
        <translation>Accommodation</translation>
    </message>
    <message>
        <source>Akkommodation </source>
        <translation>Accommodation </translation>
    </message>
</context>
<context>
    <name>VelhagenTestGUI</name>
    <message>
        <source>Velhagen-Testtafeln richtig erkannt</source>
        <translation>Velhagen plates recognised correctly</translation>
    </message>
    <message>
        <source>Velhagen-Testtafeln falsch erkannt</source>
        <translation>Velhagen plates recognised wrongly</translation>
    </message>
    <message>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>nicht regelrecht</source>
        <translation>not normal</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
</context>
<context>
    <name>VelhagenTestStep</name>
    <message>
        <source>Velhagen</source>
        <translation>Velhagen</translation>
    </message>
    <message>
        <source>Anweisung für manuellen Test</source>
        <translation>Instructions for the manual test</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie die Farbsehfähigkeit des Probanden mit Hilfe der 
Velhagen-Farbtafeln.
</source>
        <translation>Please test the subject&apos;s colour vision with the 
Velhagen colour plates.
</translation>
    </message>
</context>
<context>
    <name>ZentraLocal</name>
    <message>
        <source>Mirelta Prüfergebnis</source>
        <translation>Mirelta test result</translation>
    </message>
    <message>
        <source>Proband:</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>Firma:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Datum: </source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>Testschritt</source>
        <translation>Test step</translation>
    </message>
    <message>
        <source>Sehhilfe</source>
        <translation>Visual aid</translation>
    </message>
    <message>
        <source>Entfernung</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Druckvorgang abgebrochen</source>
        <translation>Printing cancelled</translation>
    </message>
    <message>
        <source>Es wurde kein Drucker gefunden!</source>
        <translation>No printer was found!</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Binokular</source>
        <translation>Binocular</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>unendlich</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>drucken</source>
        <translation>print</translation>
    </message>
    <message>
        <source>nochmal</source>
        <translation>repeat</translation>
    </message>
    <message>
        <source>Formular öffnen</source>
        <translation>Open form</translation>
    </message>
    <message>
        <source>Untersuchung</source>
        <translation>Exam</translation>
    </message>
    <message>
        <source>Alle Bereiche</source>
        <translation>All ranges</translation>
    </message>
    <message>
        <source>Sollen alle Untersuchungs-Ergebnisse zurückgesetzt werden?</source>
        <translation>Reset all exam results?</translation>
    </message>
</context>
<context>
    <name>ZentraLocalGuiClass</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>QLabel
{
border-style: outset;
border-width: 1px;
border-color: #8f8f91;
border-top-right-radius: 0px;
border-bottom-right-radius: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 1 rgb(208, 209, 213));
}</source>
        <translation>QLabel
{
border-style: outset;
border-width: 1px;
border-color: #8f8f91;
border-top-right-radius: 0px;
border-bottom-right-radius: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 1 rgb(208, 209, 213));
}</translation>
    </message>
    <message>
        <source>Proband:</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>Untersuchung:</source>
        <translation>Exam:</translation>
    </message>
    <message>
        <source>03:37 04.03.2011</source>
        <translation>03:37 04.03.2011</translation>
    </message>
    <message>
        <source>QWidget#qfInfo
{
border-style: inset;
border-width: 2px;
border-color: #8f8f91;
border-top-color: transparent;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 1 rgb(208, 209, 213));
}</source>
        <translation>QWidget#qfInfo
{
border-style: inset;
border-width: 2px;
border-color: #8f8f91;
border-top-color: transparent;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 1 rgb(208, 209, 213));
}</translation>
    </message>
    <message>
        <source>Augenmodus:</source>
        <translation>Eye mode:</translation>
    </message>
    <message>
        <source>Entfernung:</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>Bereich:</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>Sehhilfe</source>
        <translation>Visual aid</translation>
    </message>
    <message>
        <source>QFrame#qfResult
{
border-style: inset;
border-width: 0px;
border-color: #8f8f91;
border-top-width: 1px;
border-bottom-width: 1px;
background-color: rgb(225, 226, 230);
}</source>
        <translation>QFrame#qfResult
{
border-style: inset;
border-width: 0px;
border-color: #8f8f91;
border-top-width: 1px;
border-bottom-width: 1px;
background-color: rgb(225, 226, 230);
}</translation>
    </message>
    <message>
        <source>Ergebnis:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>Sehschärfe</source>
        <translation>Visual acuity</translation>
    </message>
    <message>
        <source>QLabel
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-left-radius: 23px;
border-top-right-radius: 23px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(251, 252, 255), stop: 1 rgb(208, 209, 213));
}</source>
        <translation>QLabel
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-left-radius: 23px;
border-top-right-radius: 23px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(251, 252, 255), stop: 1 rgb(208, 209, 213));
}</translation>
    </message>
    <message>
        <source>Bild 12 / 17</source>
        <translation>Picture 12 / 17</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 0px;
border-color: rgb(110, 110, 110);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 0px;
border-color: rgb(110, 110, 110);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-width: 2px;
border-right-width: 2px;
border-top-color: transparent;
border-bottom-left-radius: 0px;
border-bottom-right-radius: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-width: 2px;
border-right-width: 2px;
border-top-color: transparent;
border-bottom-left-radius: 0px;
border-bottom-right-radius: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-color: transparent;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 2px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 rgb(170, 171, 176), stop: 0.3 rgba(218, 219, 223, 30), stop: 0.7 rgba(218, 219, 223, 30), stop: 1 rgb(170, 171, 176));
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-color: transparent;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 2px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 rgb(170, 171, 176), stop: 0.3 rgba(218, 219, 223, 30), stop: 0.7 rgba(218, 219, 223, 30), stop: 1 rgb(170, 171, 176));
}</translation>
    </message>
    <message>
        <source>Binokular</source>
        <translation>Binocular</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-left-color: transparent;
padding-left: 25px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-left-color: transparent;
padding-left: 25px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</translation>
    </message>
    <message>
        <source>   nochmal</source>
        <translation>   repeat</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-width: 2px;
border-right-width: 2px;
border-top-color: transparent;
border-bottom-left-radius: 0px;
border-bottom-right-radius: 0px;
padding-left: 25px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-top-width: 2px;
border-right-width: 2px;
border-top-color: transparent;
border-bottom-left-radius: 0px;
border-bottom-right-radius: 0px;
padding-left: 25px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 0.6 rgb(208, 209, 213), stop: 1 rgb(170, 171, 176));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</translation>
    </message>
    <message>
        <source>   drucken...</source>
        <translation>   print...</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: inset;
border-width: 1px;
border-color: rgb(110, 110, 110);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #6ea1f1;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 0.1 rgb(218, 219, 223), stop: 0.2 rgb(240, 241, 244));
}</source>
        <translation>QPushButton
{
border-style: inset;
border-width: 1px;
border-color: rgb(110, 110, 110);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #6ea1f1;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 0.1 rgb(218, 219, 223), stop: 0.2 rgb(240, 241, 244));
}</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}

QPushButton:pressed
{
border-style: inset;
border-width: 2px;
border-color: #6ea1f1;
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f6f7fa, stop: 0.1 #dadbde, stop: 0.1 rgb(218, 219, 223), stop: 0.2 rgb(240, 241, 244));
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}

QPushButton:pressed
{
border-style: inset;
border-width: 2px;
border-color: #6ea1f1;
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f6f7fa, stop: 0.1 #dadbde, stop: 0.1 rgb(218, 219, 223), stop: 0.2 rgb(240, 241, 244));
}</translation>
    </message>
    <message>
        <source>QWidget#qfVisusMiddle
{
border-style: inset;
border-width: 0px;
border-color: #8f8f91;
border-top-color: rgb(240, 241, 244);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0.1 rgb(240, 241, 244), stop: 1 rgb(218, 219, 223));
}</source>
        <translation>QWidget#qfVisusMiddle
{
border-style: inset;
border-width: 0px;
border-color: #8f8f91;
border-top-color: rgb(240, 241, 244);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0.1 rgb(240, 241, 244), stop: 1 rgb(218, 219, 223));
}</translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: #8f8f91;
border-left-color: transparent;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 1 rgb(208, 209, 213));
}

QPushButton:hover
{
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(250, 251, 253), stop: 1 rgb(211, 212, 213));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: #8f8f91;
border-left-color: transparent;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246, 247, 250), stop: 1 rgb(208, 209, 213));
}

QPushButton:hover
{
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(250, 251, 253), stop: 1 rgb(211, 212, 213));
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #8f8f91;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}</translation>
    </message>
    <message>
        <source> Menü  </source>
        <translation> Menu  </translation>
    </message>
    <message>
        <source>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #6ea1f1;
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f6f7fa, stop: 0.1 #dadbde, stop: 0.1 rgb(218, 219, 223), stop: 0.2 rgb(240, 241, 244));
}</source>
        <translation>QPushButton
{
border-style: outset;
border-width: 1px;
border-color: rgb(110, 110, 110);
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);
}

QPushButton:pressed
{
border-style: inset;
border-width: 1px;
border-color: #6ea1f1;
border-bottom-width: 0px;
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f6f7fa, stop: 0.1 #dadbde, stop: 0.1 rgb(218, 219, 223), stop: 0.2 rgb(240, 241, 244));
}</translation>
    </message>
    <message>
        <source>QWidget#qfDptMiddle
{
border-style: inset;
border-width: 0px;
border-color: #8f8f91;
border-top-color: rgb(240, 241, 244);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0.1 rgb(240, 241, 244), stop: 1 rgb(218, 219, 223));
}</source>
        <translation>QWidget#qfDptMiddle
{
border-style: inset;
border-width: 0px;
border-color: #8f8f91;
border-top-color: rgb(240, 241, 244);
background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0.1 rgb(240, 241, 244), stop: 1 rgb(218, 219, 223));
}</translation>
    </message>
</context>
<context>
    <name>periteststepGuiClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>QWidget{}</source>
        <translation>QWidget{}</translation>
    </message>
    <message>
        <source>QFrame#qfBackground {
  border-width: 4px;
  border-image: url(:/ZentraLocal/Resources/guiImages/TestGui/PeriBackground.png) 4 4 4 4 stretch stretch;
}</source>
        <translation>QFrame#qfBackground {
  border-width: 4px;
  border-image: url(:/ZentraLocal/Resources/guiImages/TestGui/PeriBackground.png) 4 4 4 4 stretch stretch;
}</translation>
    </message>
    <message>
        <source>QFrame{border: 0px solid black;}</source>
        <translation>QFrame{border: 0px solid black;}</translation>
    </message>
</context>
</TS>
