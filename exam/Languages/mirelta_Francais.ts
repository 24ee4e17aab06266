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
        <location filename="../framework/charts/acuity/AcuityTestStep.cpp" line="53"/>
        <source>Sehschärfe</source>
        <translation>Acuité visuelle</translation>
    </message>
    <message>
        <location filename="../framework/charts/acuity/AcuityTestStep.cpp" line="58"/>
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
        <location filename="../framework/charts/contrast/ContrastTestStep.cpp" line="67"/>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
    <name>GlareTestStep</name>
    <message>
        <location filename="../framework/charts/contrast/ContrastTestStep.cpp" line="104"/>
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
        <translation>lunettes progressives</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="16"/>
        <source>BAP-Brille</source>
        <translation>lunettes de travail sur écran</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="17"/>
        <source>Kontaktlinsen</source>
        <translation>lentilles de contact</translation>
    </message>
    <message>
        <location filename="../framework/widgets/GlassesWidget.cpp" line="18"/>
        <source>Fernbrille</source>
        <translation>lunettes de vision de loin</translation>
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
        <translation>Veuillez d'abord tester à un niveau d'acuité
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
        <location filename="../framework/charts/hyperopia/HyperopiaTestStep.cpp" line="41"/>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
</context>
</TS>
