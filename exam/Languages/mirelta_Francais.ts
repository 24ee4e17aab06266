<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="de">
<context>
    <name>AcuityTestGUI</name>
    <message>
        <location filename="../framework/charts/acuity/AcuityTestGUI.cpp" line="79"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../framework/charts/acuity/AcuityTestGUI.cpp" line="83"/>
        <source>nicht erkannt</source>
        <translation>non reconnu</translation>
    </message>
    <message>
        <location filename="../framework/charts/acuity/AcuityTestGUI.cpp" line="86"/>
        <source>Visus </source>
        <translation>Acuité </translation>
    </message>
</context>
<context>
    <name>AcuityTestStep</name>
    <message>
        <location filename="../framework/charts/acuity/AcuityTestStep.cpp" line="34"/>
        <source>Sehschärfe</source>
        <translation>Acuité visuelle</translation>
    </message>
    <message>
        <location filename="../framework/charts/acuity/AcuityTestStep.cpp" line="39"/>
        <source>Sehschärfe </source>
        <translation>Acuité visuelle </translation>
    </message>
</context>
<context>
    <name>AkkomoTestGUI</name>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="46"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="101"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="103"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="83"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="85"/>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="84"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="86"/>
        <source>unendlich</source>
        <translation>infini</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="85"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="86"/>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="88"/>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="88"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="89"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="91"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="93"/>
        <source>dpt</source>
        <translation>dpt</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="89"/>
        <source>Gbr</source>
        <translation>Util.</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="91"/>
        <source>Max.  Akkommodation</source>
        <translation>Accommodation  max.</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="92"/>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="94"/>
        <source>freie Strecke</source>
        <translation>distance libre</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestGUI.cpp" line="93"/>
        <source>Gebr. Akkommodation</source>
        <translation>Accommodation utile</translation>
    </message>
</context>
<context>
    <name>AmslerTestGUI</name>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="68"/>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="70"/>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="72"/>
        <source>ja</source>
        <translation>oui</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="69"/>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="71"/>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="73"/>
        <source>nein</source>
        <translation>non</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="76"/>
        <source>Weisser Punkt in der Mitte des Quadrats erkannt?</source>
        <translation>Point blanc au centre du carré vu ?</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="78"/>
        <source>Gitternetzquadrat komplett sichtbar?</source>
        <translation>Carré de la grille entièrement visible ?</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="79"/>
        <source>Alle Linien im Gitternetzquadrat parallel?</source>
        <translation>Toutes les lignes de la grille parallèles ?</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="143"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="145"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestGUI.cpp" line="147"/>
        <source>Verdacht auf Netz-
hautschädigung</source>
        <translation>Suspicion de lésion
rétinienne</translation>
    </message>
</context>
<context>
    <name>AmslerTestStep</name>
    <message>
        <location filename="../tests/amsler/AmslerTestStep.cpp" line="26"/>
        <source>Bitte halten Sie dem Probanden den Amsler-Test in einem Abstand von 40cm vor das jeweilige Auge!</source>
        <translation>Veuillez présenter le test d&apos;Amsler devant l&apos;œil testé du sujet à une distance de 40cm !</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestStep.cpp" line="28"/>
        <source>Anweisung für manuellen Test</source>
        <translation>Instructions pour le test manuel</translation>
    </message>
    <message>
        <location filename="../tests/amsler/AmslerTestStep.cpp" line="36"/>
        <source>Amsler</source>
        <translation>Amsler</translation>
    </message>
</context>
<context>
    <name>AstigmatismGuiClass</name>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="90"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="496"/>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="531"/>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="566"/>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="601"/>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="636"/>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="671"/>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismGui.ui" line="706"/>
        <source>7</source>
        <translation>7</translation>
    </message>
</context>
<context>
    <name>AstigmatismTestGUI</name>
    <message>
        <location filename="../tests/astigmatism/AstigmatismTestGUI.cpp" line="36"/>
        <source>Prüfen Sie ob der Proband eine der Linien schärfer oder dicker wahrnimmt.</source>
        <translation>Vérifiez si le sujet voit l&apos;une des lignes plus nette ou plus épaisse.</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismTestGUI.cpp" line="37"/>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismTestGUI.cpp" line="38"/>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismTestGUI.cpp" line="119"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismTestGUI.cpp" line="125"/>
        <location filename="../tests/astigmatism/AstigmatismTestGUI.cpp" line="129"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/astigmatism/AstigmatismTestGUI.cpp" line="131"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>AstigmatismTestStep</name>
    <message>
        <location filename="../tests/astigmatism/AstigmatismTestStep.cpp" line="34"/>
        <source>Astigmatismus</source>
        <translation>Astigmatisme</translation>
    </message>
</context>
<context>
    <name>ColorTestGUI</name>
    <message>
        <location filename="../tests/plates/ColorTestGUI.cpp" line="50"/>
        <source>erkannt</source>
        <translation>reconnu</translation>
    </message>
    <message>
        <location filename="../tests/plates/ColorTestGUI.cpp" line="51"/>
        <source>nicht erkannt</source>
        <translation>non reconnu</translation>
    </message>
    <message>
        <location filename="../tests/plates/ColorTestGUI.cpp" line="191"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/plates/ColorTestGUI.cpp" line="193"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/plates/ColorTestGUI.cpp" line="195"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/plates/ColorTestGUI.cpp" line="198"/>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>ColorTestStep</name>
    <message>
        <location filename="../tests/plates/ColorTestStep.cpp" line="28"/>
        <location filename="../tests/plates/ColorTestStep.cpp" line="32"/>
        <source>Farbtest (Gerät)</source>
        <translation>Test des couleurs (appareil)</translation>
    </message>
    <message>
        <location filename="../tests/plates/ColorTestStep.cpp" line="33"/>
        <source>Farbtest (Gerät) </source>
        <translation>Test des couleurs (appareil) </translation>
    </message>
    <message>
        <location filename="../tests/plates/ColorTestStep.cpp" line="38"/>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>ColorWidget</name>
    <message>
        <location filename="../tests/plates/ColorWidget.cpp" line="49"/>
        <source>Tafel</source>
        <translation>Planche</translation>
    </message>
</context>
<context>
    <name>ContrastTestGUI</name>
    <message>
        <location filename="../framework/charts/contrast/ContrastTestGUI.cpp" line="49"/>
        <location filename="../framework/charts/contrast/ContrastTestGUI.cpp" line="122"/>
        <source>Kontrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <location filename="../framework/charts/contrast/ContrastTestGUI.cpp" line="114"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../framework/charts/contrast/ContrastTestGUI.cpp" line="118"/>
        <source>nicht erkannt</source>
        <translation>non reconnu</translation>
    </message>
</context>
<context>
    <name>ContrastTestStep</name>
    <message>
        <location filename="../framework/charts/contrast/ContrastTestStep.cpp" line="49"/>
        <source>Kontrast</source>
        <translation>Contraste</translation>
    </message>
</context>
<context>
    <name>DistanceGuiClass</name>
    <message>
        <location filename="../framework/widgets/DistanceGui.ui" line="17"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../framework/widgets/DistanceGui.ui" line="23"/>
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
        <location filename="../framework/widgets/DistanceGui.ui" line="62"/>
        <location filename="../framework/widgets/DistanceGui.ui" line="121"/>
        <source>QPushButton {
border: 1px outset rgb(130,130,130);
border-radius: 10px;
background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(246,247,250), stop:0.6 rgba(208, 209,213,180), stop:1 rgba(170, 171,176,180));
}
QPushButton:pressed {
border: 1px inset #8f8f91;
background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dadbde, stop:1 #f6f7fa);
}</source>
        <translation>QPushButton {
border: 1px outset rgb(130,130,130);
border-radius: 10px;
background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(246,247,250), stop:0.6 rgba(208, 209,213,180), stop:1 rgba(170, 171,176,180));
}
QPushButton:pressed {
border: 1px inset #8f8f91;
background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dadbde, stop:1 #f6f7fa);
}</translation>
    </message>
</context>
<context>
    <name>DistanceGuiHClass</name>
    <message>
        <location filename="../framework/widgets/DistanceGuiH.ui" line="14"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../framework/widgets/DistanceGuiH.ui" line="17"/>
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
        <location filename="../framework/widgets/DistanceGuiH.ui" line="63"/>
        <source>0,33</source>
        <translation>0,33</translation>
    </message>
    <message>
        <location filename="../framework/widgets/DistanceGuiH.ui" line="82"/>
        <source>m</source>
        <translation>m</translation>
    </message>
</context>
<context>
    <name>DistanceWidget</name>
    <message>
        <location filename="../framework/widgets/DistanceWidget.cpp" line="116"/>
        <location filename="../framework/widgets/DistanceWidget.cpp" line="147"/>
        <location filename="../framework/widgets/DistanceWidget.cpp" line="187"/>
        <source>unendlich</source>
        <translation>infini</translation>
    </message>
    <message>
        <location filename="../framework/widgets/DistanceWidget.cpp" line="179"/>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DistanceWidgetH</name>
    <message>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="67"/>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="94"/>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="122"/>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="148"/>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="164"/>
        <source>unendlich</source>
        <translation>infini</translation>
    </message>
    <message>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="157"/>
        <source>Mirelta</source>
        <translation>Mirelta</translation>
    </message>
    <message>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="157"/>
        <source>Die eingegebene Entfernung muss im Intervall von 0.33m - 20m liegen.</source>
        <translation>La distance saisie doit être comprise entre 0,33 m et 20 m.</translation>
    </message>
    <message>
        <location filename="../framework/widgets/DistanceWidgetH.cpp" line="158"/>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DogTestGUI</name>
    <message>
        <location filename="../tests/dog/DogTestGUI.cpp" line="27"/>
        <source>Prüfen Sie ob der Proband die Buchstaben &quot;DOG&quot; korrekt erkennt.</source>
        <translation>Vérifiez si le sujet reconnaît correctement les lettres &quot;DOG&quot;.</translation>
    </message>
    <message>
        <location filename="../tests/dog/DogTestGUI.cpp" line="28"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/dog/DogTestGUI.cpp" line="29"/>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../tests/dog/DogTestGUI.cpp" line="29"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/dog/DogTestGUI.cpp" line="30"/>
        <source>Nein - Zusammenlaufend</source>
        <translation>Non - convergent</translation>
    </message>
    <message>
        <location filename="../tests/dog/DogTestGUI.cpp" line="30"/>
        <location filename="../tests/dog/DogTestGUI.cpp" line="31"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/dog/DogTestGUI.cpp" line="31"/>
        <source>Nein - Auseinanderlaufend</source>
        <translation>Non - divergent</translation>
    </message>
</context>
<context>
    <name>DogTestStep</name>
    <message>
        <location filename="../tests/dog/DogTestStep.cpp" line="22"/>
        <source>DOG</source>
        <translation>DOG</translation>
    </message>
</context>
<context>
    <name>DuochromeTestGUI</name>
    <message>
        <location filename="../tests/dog/DuochromeTestGUI.cpp" line="13"/>
        <source>Prüfen Sie ob der Proband die kleineren Kreise im grünen oder roten Rechteck schärfer wahrnimmt.</source>
        <translation>Vérifiez si le sujet voit les petits cercles plus nets dans le rectangle vert ou rouge.</translation>
    </message>
    <message>
        <location filename="../tests/dog/DuochromeTestGUI.cpp" line="15"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/dog/DuochromeTestGUI.cpp" line="16"/>
        <source>grüne Kreise schärfer</source>
        <translation>cercles verts plus nets</translation>
    </message>
    <message>
        <location filename="../tests/dog/DuochromeTestGUI.cpp" line="16"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/dog/DuochromeTestGUI.cpp" line="17"/>
        <source>rote Kreise schärfer</source>
        <translation>cercles rouges plus nets</translation>
    </message>
    <message>
        <location filename="../tests/dog/DuochromeTestGUI.cpp" line="17"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
</context>
<context>
    <name>DuochromeTestStep</name>
    <message>
        <location filename="../tests/dog/DuochromeTestStep.cpp" line="23"/>
        <source>Duochrome</source>
        <translation>Duochrome</translation>
    </message>
</context>
<context>
    <name>Eyes</name>
    <message>
        <location filename="../model/Eyes.cpp" line="25"/>
        <source>Rechts</source>
        <translation>Droit</translation>
    </message>
    <message>
        <location filename="../model/Eyes.cpp" line="26"/>
        <source>Links</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <location filename="../model/Eyes.cpp" line="27"/>
        <source>Binokular</source>
        <translation>Binoculaire</translation>
    </message>
    <message>
        <location filename="../model/Eyes.cpp" line="28"/>
        <source>Kein</source>
        <translation>Aucun</translation>
    </message>
</context>
<context>
    <name>FusionsTestGUI</name>
    <message>
        <location filename="../tests/dog/FusionsTestGUI.cpp" line="13"/>
        <source>Prüfen Sie ob der Proband die beiden Striche vertikal untereinander wahrnimmt.</source>
        <translation>Vérifiez si le sujet voit les deux traits verticalement l&apos;un au-dessus de l&apos;autre.</translation>
    </message>
    <message>
        <location filename="../tests/dog/FusionsTestGUI.cpp" line="14"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/dog/FusionsTestGUI.cpp" line="15"/>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../tests/dog/FusionsTestGUI.cpp" line="15"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/dog/FusionsTestGUI.cpp" line="16"/>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <location filename="../tests/dog/FusionsTestGUI.cpp" line="16"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
</context>
<context>
    <name>FusionsTestStep</name>
    <message>
        <location filename="../tests/dog/FusionsTestStep.cpp" line="23"/>
        <source>Fusionstest</source>
        <translation>Test de fusion</translation>
    </message>
</context>
<context>
    <name>GlareTestStep</name>
    <message>
        <location filename="../framework/charts/contrast/ContrastTestStep.cpp" line="81"/>
        <source>Blendung</source>
        <translation>Éblouissement</translation>
    </message>
</context>
<context>
    <name>GlassesWidget</name>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="11"/>
        <source>ohne</source>
        <translation>aucune</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="12"/>
        <source>Lesebrille</source>
        <translation>lunettes de lecture</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="13"/>
        <source>Bifokalbrille</source>
        <translation>lunettes bifocales</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="14"/>
        <source>Trifokalbrille</source>
        <translation>lunettes trifocales</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="15"/>
        <source>Gleitsichtbrille</source>
        <translation>verres progressifs</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="16"/>
        <source>BAP-Brille</source>
        <translation>lunettes pour écran</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="17"/>
        <source>Kontaktlinsen</source>
        <translation>lentilles de contact</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="18"/>
        <source>Fernbrille</source>
        <translation>lunettes de loin</translation>
    </message>
</context>
<context>
    <name>GlobalRanges</name>
    <message>
        <location filename="../model/GlobalRanges.cpp" line="75"/>
        <source>kein Bereich</source>
        <translation>aucune plage</translation>
    </message>
    <message>
        <location filename="../model/GlobalRanges.cpp" line="76"/>
        <source>Nahbereich</source>
        <translation>Vision de près</translation>
    </message>
    <message>
        <location filename="../model/GlobalRanges.cpp" line="77"/>
        <source>Zwischenbereich</source>
        <translation>Vision intermédiaire</translation>
    </message>
    <message>
        <location filename="../model/GlobalRanges.cpp" line="78"/>
        <source>Fernbereich</source>
        <translation>Vision de loin</translation>
    </message>
    <message>
        <location filename="../model/GlobalRanges.cpp" line="79"/>
        <source>Unendlich</source>
        <translation>Infini</translation>
    </message>
    <message>
        <location filename="../model/GlobalRanges.cpp" line="80"/>
        <source>Alle Bereiche</source>
        <translation>Toutes les distances</translation>
    </message>
</context>
<context>
    <name>HyperopiaTestGUI</name>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestGUI.cpp" line="51"/>
        <source>Bitte prüfen Sie zunächst bei einer Visusstufe,
die Ihr Proband noch erkennen kann.</source>
        <translation>Veuillez d&apos;abord tester à un niveau d&apos;acuité
que votre sujet peut encore reconnaître.</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestGUI.cpp" line="59"/>
        <source>fern</source>
        <translation>loin</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestGUI.cpp" line="65"/>
        <source>dpt</source>
        <translation>dpt</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestGUI.cpp" line="180"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestGUI.cpp" line="185"/>
        <source>normalsichtig</source>
        <translation>vision normale</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestGUI.cpp" line="188"/>
        <source>Verdacht auf</source>
        <translation>Suspicion de</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestGUI.cpp" line="188"/>
        <source>Hyperopie</source>
        <translation>Hypermétropie</translation>
    </message>
</context>
<context>
    <name>HyperopiaTestStep</name>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestStep.cpp" line="30"/>
        <source>Hyperopie</source>
        <translation>Hypermétropie</translation>
    </message>
</context>
<context>
    <name>HyperopiaTestWidget</name>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestWidget.cpp" line="30"/>
        <source>gleich</source>
        <translation>égal</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestWidget.cpp" line="30"/>
        <source>besser</source>
        <translation>mieux</translation>
    </message>
    <message>
        <location filename="../framework/charts/hyperopia/HyperopiaTestWidget.cpp" line="31"/>
        <source>schlechter</source>
        <translation>moins bien</translation>
    </message>
</context>
<context>
    <name>InfoWindowGuiClass</name>
    <message>
        <location filename="../shell/forms/InfoWindow.ui" line="90"/>
        <source>Dialog</source>
        <translation>Dialogue</translation>
    </message>
    <message>
        <location filename="../shell/forms/InfoWindow.ui" line="156"/>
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
        <location filename="../shell/forms/InfoWindow.ui" line="331"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../shell/forms/InfoWindow.ui" line="357"/>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../shell/forms/InfoWindow.ui" line="393"/>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <location filename="../shell/forms/InfoWindow.ui" line="429"/>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>IshiharaTestGUI</name>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="10"/>
        <source>Ishihara-Testtafeln richtig erkannt</source>
        <translation>Planches d&apos;Ishihara bien reconnues</translation>
    </message>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="11"/>
        <source>Ishihara-Testtafeln falsch erkannt</source>
        <translation>Planches d&apos;Ishihara mal reconnues</translation>
    </message>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="12"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="13"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="14"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>IshiharaTestStep</name>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="22"/>
        <source>Ishihara</source>
        <translation>Ishihara</translation>
    </message>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="27"/>
        <source>Anweisung für manuellen Test</source>
        <translation>Instructions pour le test manuel</translation>
    </message>
    <message>
        <location filename="../tests/plates/IshiharaTestStep.cpp" line="28"/>
        <source>Bitte prüfen Sie die Farbsehfähigkeit des Probanden mit Hilfe der 
Ishihara-Farbtafeln.
</source>
        <translation>Veuillez tester la vision des couleurs du sujet à l&apos;aide des 
planches d&apos;Ishihara.
</translation>
    </message>
</context>
<context>
    <name>KonfTools</name>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="7"/>
        <source>G37 Landoltringe</source>
        <translation>G37 anneaux de Landolt</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="8"/>
        <source>G37 Buchstaben</source>
        <translation>G37 lettres</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="9"/>
        <source>G37 Zahlen</source>
        <translation>G37 chiffres</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="10"/>
        <source>G25 Landoltringe</source>
        <translation>G25 anneaux de Landolt</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="11"/>
        <source>G25 Buchstaben</source>
        <translation>G25 lettres</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="12"/>
        <source>G25 Zahlen</source>
        <translation>G25 chiffres</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="13"/>
        <source>FeV Gruppe 1</source>
        <translation>FeV groupe 1</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="14"/>
        <source>FeV Gruppe 2</source>
        <translation>FeV groupe 2</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="15"/>
        <source>Kontrast- und Blendung</source>
        <translation>Contraste et éblouissement</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="16"/>
        <source>EM 1</source>
        <translation>EM 1</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="17"/>
        <source>EN 473</source>
        <translation>EN 473</translation>
    </message>
    <message>
        <location filename="../shell/forms/KonfTools.cpp" line="18"/>
        <source>Piloten Klasse 2</source>
        <translation>Pilotes classe 2</translation>
    </message>
</context>
<context>
    <name>LoadGui</name>
    <message>
        <location filename="../shell/forms/LoadGui.cpp" line="12"/>
        <source>Untersuchung wird geladen</source>
        <translation>Chargement de l&apos;examen</translation>
    </message>
</context>
<context>
    <name>LoadGuiClass</name>
    <message>
        <location filename="../shell/forms/LoadGui.ui" line="81"/>
        <source>Load</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <location filename="../shell/forms/LoadGui.ui" line="100"/>
        <source>Mirelta wird gestartet...</source>
        <translation>Démarrage de Mirelta...</translation>
    </message>
</context>
<context>
    <name>LoadGuiSmallClass</name>
    <message>
        <location filename="../shell/forms/LoadGuiSmall.ui" line="17"/>
        <source>load</source>
        <translation>chargement</translation>
    </message>
    <message>
        <location filename="../shell/forms/LoadGuiSmall.ui" line="20"/>
        <source>QPushButton { 
background-color: transparent;
}</source>
        <translation>QPushButton { 
background-color: transparent;
}</translation>
    </message>
    <message>
        <location filename="../shell/forms/LoadGuiSmall.ui" line="44"/>
        <source>Zusammenfassung wird aktualisiert</source>
        <translation>Mise à jour du résumé</translation>
    </message>
    <message>
        <location filename="../shell/forms/LoadGuiSmall.ui" line="76"/>
        <source>bitte warten...</source>
        <translation>veuillez patienter...</translation>
    </message>
</context>
<context>
    <name>PeriMonoLTestGUI</name>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="10"/>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="10"/>
        <source>erkannt</source>
        <translation>vu</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="10"/>
        <source>nicht erkannt</source>
        <translation>non vu</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="10"/>
        <source>Test abgeschlossen.</source>
        <translation>Test terminé.</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="10"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="11"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="11"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>PeriMonoLTestStep</name>
    <message>
        <location filename="../tests/perimetry/PeriTestSteps.cpp" line="43"/>
        <source>Gesichtsfeld Monokular Links</source>
        <translation>Champ visuel œil gauche</translation>
    </message>
</context>
<context>
    <name>PeriMonoRTestGUI</name>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="49"/>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="49"/>
        <source>erkannt</source>
        <translation>vu</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="49"/>
        <source>nicht erkannt</source>
        <translation>non vu</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="49"/>
        <source>Test abgeschlossen.</source>
        <translation>Test terminé.</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="49"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="50"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="50"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>PeriMonoRTestStep</name>
    <message>
        <location filename="../tests/perimetry/PeriTestSteps.cpp" line="51"/>
        <source>Gesichtsfeld Monokular Rechts</source>
        <translation>Champ visuel œil droit</translation>
    </message>
</context>
<context>
    <name>PeriTestGUI</name>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="88"/>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="88"/>
        <source>erkannt</source>
        <translation>vu</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="88"/>
        <source>nicht erkannt</source>
        <translation>non vu</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="88"/>
        <source>Test abgeschlossen.</source>
        <translation>Test terminé.</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="88"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="89"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/PeriTestGUIs.cpp" line="89"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>PeriTestStep</name>
    <message>
        <location filename="../tests/perimetry/PeriTestSteps.cpp" line="59"/>
        <source>Gesichtsfeld (Auto)</source>
        <translation>Champ visuel (auto)</translation>
    </message>
</context>
<context>
    <name>PhoriaTestGUI</name>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="83"/>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="117"/>
        <source>Orthophorie</source>
        <translation>Orthophorie</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="111"/>
        <source>Hypophorie</source>
        <translation>Hypophorie</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="115"/>
        <source>Exophorie</source>
        <translation>Exophorie</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="121"/>
        <source>Esophorie</source>
        <translation>Ésophorie</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="124"/>
        <source>Hyperphorie</source>
        <translation>Hyperphorie</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="140"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="149"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaTestGUI.cpp" line="158"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>PhoriaTestStep</name>
    <message>
        <location filename="../tests/phoria/PhoriaTestStep.cpp" line="28"/>
        <source>Phorie</source>
        <translation>Phorie</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestGUI</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="12"/>
        <source>keine</source>
        <translation>aucune</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="12"/>
        <source>Note 1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="13"/>
        <source>Note 2</source>
        <translation>Note 2</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="13"/>
        <source>Note 3</source>
        <translation>Note 3</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="14"/>
        <source>Note 4</source>
        <translation>Note 4</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="14"/>
        <source>Note 5</source>
        <translation>Note 5</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="15"/>
        <source>Note 6</source>
        <translation>Note 6</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="15"/>
        <source>Note 7</source>
        <translation>Note 7</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="16"/>
        <source>Note 8</source>
        <translation>Note 8</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="16"/>
        <source>Note 9</source>
        <translation>Note 9</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="47"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="48"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="49"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="71"/>
        <source>Auf welche Musiknote zeigt der Pfeil?</source>
        <translation>Sur quelle note de musique pointe la flèche ?</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestGUIT2</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="20"/>
        <source>keinen</source>
        <translation>aucune</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="21"/>
        <source>Buchstabe A</source>
        <translation>Lettre A</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="22"/>
        <source>Buchstabe B</source>
        <translation>Lettre B</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="23"/>
        <source>Buchstabe C</source>
        <translation>Lettre C</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="24"/>
        <source>Buchstabe D</source>
        <translation>Lettre D</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="25"/>
        <source>Buchstabe E</source>
        <translation>Lettre E</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="26"/>
        <source>links von Buchstabe A</source>
        <translation>à gauche du A</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="27"/>
        <source>rechts von Buchstabe E</source>
        <translation>à droite du E</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="50"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="51"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="52"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="77"/>
        <source>Durch welchen Buchstaben verläuft die vertikale Linie?</source>
        <translation>Par quelle lettre passe la ligne verticale ?</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestStep</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="68"/>
        <source>Phorie Horizontal Noten</source>
        <translation>Phorie horizontale, notes</translation>
    </message>
</context>
<context>
    <name>PhorieHorizontalTestStepT2</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="74"/>
        <source>Phorie Horizontal Buchstaben</source>
        <translation>Phorie horizontale, lettres</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestGUI</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="31"/>
        <source>keine</source>
        <translation>aucune</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="31"/>
        <source>Note 1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="32"/>
        <source>Note 2</source>
        <translation>Note 2</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="32"/>
        <source>Note 3</source>
        <translation>Note 3</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="33"/>
        <source>Note 4</source>
        <translation>Note 4</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="33"/>
        <source>Note 5</source>
        <translation>Note 5</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="53"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="54"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="55"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="82"/>
        <source>Durch welche Musiknote verläuft die gestrichelte Linie?</source>
        <translation>Par quelle note de musique passe la ligne pointillée ?</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestGUIT2</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="37"/>
        <source>keine</source>
        <translation>aucun</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="38"/>
        <source>Zahl 1</source>
        <translation>Chiffre 1</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="39"/>
        <source>Zahl 2</source>
        <translation>Chiffre 2</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="40"/>
        <source>Zahl 3</source>
        <translation>Chiffre 3</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="41"/>
        <source>oberhalb von Zahl 1</source>
        <translation>au-dessus du 1</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="42"/>
        <source>unterhalb von Zahl 3</source>
        <translation>au-dessous du 3</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="56"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="57"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="58"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="88"/>
        <source>Durch welche Zahl verläuft die horizontale Linie?</source>
        <translation>Par quel chiffre passe la ligne horizontale ?</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestStep</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="80"/>
        <source>Phorie Vertikal Noten</source>
        <translation>Phorie verticale, notes</translation>
    </message>
</context>
<context>
    <name>PhorieVertikalTestStepT2</name>
    <message>
        <location filename="../tests/phoria/PhoriaLineVariants.cpp" line="85"/>
        <source>Phorie Vertikal Zahlen</source>
        <translation>Phorie verticale, chiffres</translation>
    </message>
</context>
<context>
    <name>RecoveryAgeGUIClass</name>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="78"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="96"/>
        <source>Alter des Probanden:</source>
        <translation>Âge du sujet :</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="314"/>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="392"/>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="470"/>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="548"/>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="626"/>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="708"/>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="786"/>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="864"/>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="942"/>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryAgeGUI.ui" line="1020"/>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>RecoveryAgeWidget</name>
    <message>
        <location filename="../tests/recovery/RecoveryAgeWidget.cpp" line="5"/>
        <source>Alter des Probanden:</source>
        <translation>Âge du sujet :</translation>
    </message>
</context>
<context>
    <name>RecoveryTestGUI</name>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="62"/>
        <source>Prüfen Sie wie lange der Proband, nach der Blendung, benötigt bis das Bild korrekt erkannt wird.</source>
        <translation>Vérifiez le temps qu&apos;il faut au sujet, après l&apos;éblouissement, pour reconnaître l&apos;image.</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="95"/>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="163"/>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="237"/>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="270"/>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="124"/>
        <source>Test beendet</source>
        <translation>Test terminé</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="171"/>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="220"/>
        <source>Gerät wird initialisiert</source>
        <translation>Initialisation de l&apos;appareil</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="187"/>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="258"/>
        <source>Test erneut starten...</source>
        <translation>Relancer le test...</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="195"/>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="201"/>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="212"/>
        <source>Blendung</source>
        <translation>Éblouissement</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="227"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="229"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/recovery/RecoveryTestGUI.cpp" line="231"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
</context>
<context>
    <name>RecoveryTestStep</name>
    <message>
        <location filename="../tests/recovery/RecoveryTestStep.cpp" line="47"/>
        <source>Recovery</source>
        <translation>Récupération</translation>
    </message>
</context>
<context>
    <name>SequenceSettingsWidget</name>
    <message>
        <location filename="../framework/sequence/SequenceSettingsWidget.cpp" line="106"/>
        <source>Sehhilfe</source>
        <translation>Correction optique</translation>
    </message>
    <message>
        <location filename="../framework/sequence/SequenceSettingsWidget.cpp" line="116"/>
        <source>Höhe</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <location filename="../framework/sequence/SequenceSettingsWidget.cpp" line="123"/>
        <source>Voreinstellung der Entfernungen</source>
        <translation>Préréglage des distances</translation>
    </message>
    <message>
        <location filename="../framework/sequence/SequenceSettingsWidget.cpp" line="168"/>
        <source>Voreinstellungen</source>
        <translation>Préréglages</translation>
    </message>
</context>
<context>
    <name>SequenzresultGuiClass</name>
    <message>
        <location filename="../framework/sequence/SequenzresultGui.ui" line="26"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../framework/sequence/SequenzresultGui.ui" line="29"/>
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
        <location filename="../framework/sequence/SequenzresultGui.ui" line="167"/>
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
        <location filename="../framework/charts/stereo/StereoWidget.cpp" line="61"/>
        <location filename="../framework/charts/stereo/StereoWidget.cpp" line="63"/>
        <source>ja</source>
        <translation>oui</translation>
    </message>
    <message>
        <location filename="../framework/charts/stereo/StereoWidget.cpp" line="62"/>
        <location filename="../framework/charts/stereo/StereoWidget.cpp" line="64"/>
        <source>nein</source>
        <translation>non</translation>
    </message>
    <message>
        <location filename="../framework/charts/stereo/StereoWidget.cpp" line="85"/>
        <source>Obere Zeile erkannt? </source>
        <translation>Ligne du haut reconnue ? </translation>
    </message>
    <message>
        <location filename="../framework/charts/stereo/StereoWidget.cpp" line="93"/>
        <source>Untere Zeile erkannt? </source>
        <translation>Ligne du bas reconnue ? </translation>
    </message>
</context>
<context>
    <name>StereopsisTestGUI</name>
    <message>
        <location filename="../framework/charts/stereo/StereopsisTestGUI.cpp" line="54"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../framework/charts/stereo/StereopsisTestGUI.cpp" line="56"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>StereopsisTestStep</name>
    <message>
        <location filename="../framework/charts/stereo/StereopsisTestStep.cpp" line="42"/>
        <source>Stereotest</source>
        <translation>Test stéréo</translation>
    </message>
    <message>
        <location filename="../framework/charts/stereo/StereopsisTestStep.cpp" line="74"/>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>TestGUI</name>
    <message>
        <location filename="../framework/steps/TestGUI.cpp" line="56"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>TestStep</name>
    <message>
        <location filename="../framework/sequence/SequenceResultWidget.cpp" line="55"/>
        <source>Zusammenfassung</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <location filename="../framework/steps/TestStep.cpp" line="182"/>
        <source>unendlich</source>
        <translation>infini</translation>
    </message>
    <message>
        <location filename="../framework/steps/TestStep.cpp" line="220"/>
        <source>Binokular</source>
        <translation>Binoculaire</translation>
    </message>
    <message>
        <location filename="../framework/steps/TestStep.cpp" line="222"/>
        <source>Links</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <location filename="../framework/steps/TestStep.cpp" line="224"/>
        <source>Rechts</source>
        <translation>Droit</translation>
    </message>
    <message>
        <location filename="../framework/steps/TestStep.cpp" line="231"/>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestStep.cpp" line="70"/>
        <source>Akkommodation</source>
        <translation>Accommodation</translation>
    </message>
    <message>
        <location filename="../framework/charts/akkomo/AkkomoTestStep.cpp" line="75"/>
        <source>Akkommodation </source>
        <translation>Accommodation </translation>
    </message>
</context>
<context>
    <name>VelhagenTestGUI</name>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="10"/>
        <source>Velhagen-Testtafeln richtig erkannt</source>
        <translation>Planches de Velhagen bien reconnues</translation>
    </message>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="11"/>
        <source>Velhagen-Testtafeln falsch erkannt</source>
        <translation>Planches de Velhagen mal reconnues</translation>
    </message>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="12"/>
        <source>regelrecht</source>
        <translation>normal</translation>
    </message>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="13"/>
        <source>nicht regelrecht</source>
        <translation>pas normal</translation>
    </message>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="14"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
</context>
<context>
    <name>VelhagenTestStep</name>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="22"/>
        <source>Velhagen</source>
        <translation>Velhagen</translation>
    </message>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="27"/>
        <source>Anweisung für manuellen Test</source>
        <translation>Instructions pour le test manuel</translation>
    </message>
    <message>
        <location filename="../tests/plates/VelhagenTestStep.cpp" line="28"/>
        <source>Bitte prüfen Sie die Farbsehfähigkeit des Probanden mit Hilfe der 
Velhagen-Farbtafeln.
</source>
        <translation>Veuillez tester la vision des couleurs du sujet à l&apos;aide des 
planches de Velhagen.
</translation>
    </message>
</context>
<context>
    <name>ZentraLocal</name>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="75"/>
        <source>Mirelta Prüfergebnis</source>
        <translation>Résultat du test Mirelta</translation>
    </message>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="90"/>
        <source>Proband:</source>
        <translation>Sujet :</translation>
    </message>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="91"/>
        <source>Firma:</source>
        <translation>Société :</translation>
    </message>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="94"/>
        <source>Datum: </source>
        <translation>Date : </translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalControls.cpp" line="74"/>
        <location filename="../shell/report/ExamReport.cpp" line="99"/>
        <source>Testschritt</source>
        <translation>Étape de test</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalControls.cpp" line="74"/>
        <location filename="../shell/report/ExamReport.cpp" line="100"/>
        <source>Sehhilfe</source>
        <translation>Correction</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalControls.cpp" line="74"/>
        <location filename="../shell/report/ExamReport.cpp" line="101"/>
        <source>Entfernung</source>
        <translation>Distance</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalControls.cpp" line="242"/>
        <source>Druckvorgang abgebrochen</source>
        <translation>Impression annulée</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalControls.cpp" line="242"/>
        <source>Es wurde kein Drucker gefunden!</source>
        <translation>Aucune imprimante trouvée !</translation>
    </message>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="102"/>
        <source>Rechts</source>
        <translation>Droit</translation>
    </message>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="103"/>
        <source>Links</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="104"/>
        <source>Binokular</source>
        <translation>Binoculaire</translation>
    </message>
    <message>
        <location filename="../shell/report/ExamReport.cpp" line="111"/>
        <source>Zusammenfassung</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <location filename="../shell/report/SummaryCells.cpp" line="16"/>
        <source>unendlich</source>
        <translation>infini</translation>
    </message>
    <message>
        <location filename="../shell/report/SummaryCells.cpp" line="25"/>
        <source>unvollständig</source>
        <translation>incomplet</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocal.cpp" line="43"/>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocal.cpp" line="72"/>
        <source>drucken</source>
        <translation>imprimer</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocal.cpp" line="73"/>
        <source>nochmal</source>
        <translation>refaire</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalLoading.cpp" line="67"/>
        <source>Formular öffnen</source>
        <translation>Ouvrir le formulaire</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalLoading.cpp" line="124"/>
        <source>Untersuchung</source>
        <translation>Examen</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalNavigation.cpp" line="119"/>
        <source>Alle Bereiche</source>
        <translation>Toutes les distances</translation>
    </message>
    <message>
        <location filename="../shell/ZentraLocalNavigation.cpp" line="353"/>
        <source>Sollen alle Untersuchungs-Ergebnisse zurückgesetzt werden?</source>
        <translation>Réinitialiser tous les résultats de l&apos;examen ?</translation>
    </message>
</context>
<context>
    <name>ZentraLocalGuiClass</name>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="90"/>
        <source>Dialog</source>
        <translation>Dialogue</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="208"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="257"/>
        <source>Proband:</source>
        <translation>Sujet :</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="289"/>
        <source>Untersuchung:</source>
        <translation>Examen :</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="318"/>
        <source>03:37 04.03.2011</source>
        <translation>03:37 04.03.2011</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="456"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="514"/>
        <source>Augenmodus:</source>
        <translation>Mode œil :</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="564"/>
        <source>Entfernung:</source>
        <translation>Distance :</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="614"/>
        <source>Bereich:</source>
        <translation>Plage :</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="639"/>
        <source>Sehhilfe</source>
        <translation>Correction</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="775"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="826"/>
        <source>Ergebnis:</source>
        <translation>Résultat :</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1095"/>
        <source>Sehschärfe</source>
        <translation>Acuité visuelle</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1221"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1241"/>
        <source>Bild 12 / 17</source>
        <translation>Image 12 / 17</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1390"/>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1539"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1707"/>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1777"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1851"/>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1967"/>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2030"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1869"/>
        <source>Binokular</source>
        <translation>Binoculaire</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1904"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1923"/>
        <source>   nochmal</source>
        <translation>   refaire</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="1985"/>
        <source>Links</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2048"/>
        <source>Rechts</source>
        <translation>Droit</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2101"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2124"/>
        <source>   drucken...</source>
        <translation>   imprimer...</translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2277"/>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="3462"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2435"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2585"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2812"/>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="2949"/>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="3099"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="3122"/>
        <source> Menü  </source>
        <translation> Menu  </translation>
    </message>
    <message>
        <location filename="../shell/forms/ZentraLocalGui.ui" line="3302"/>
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
        <location filename="../shell/forms/ZentraLocalGui.ui" line="3607"/>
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
        <location filename="../tests/perimetry/periteststepGui.ui" line="20"/>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/periteststepGui.ui" line="23"/>
        <location filename="../tests/perimetry/periteststepGui.ui" line="969"/>
        <source>QWidget{}</source>
        <translation>QWidget{}</translation>
    </message>
    <message>
        <location filename="../tests/perimetry/periteststepGui.ui" line="59"/>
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
        <location filename="../tests/perimetry/periteststepGui.ui" line="873"/>
        <source>QFrame{border: 0px solid black;}</source>
        <translation>QFrame{border: 0px solid black;}</translation>
    </message>
</context>
</TS>
