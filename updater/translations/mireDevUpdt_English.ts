<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ComPacket</name>
    <message>
        <source>Version senden</source>
        <translation>Send version</translation>
    </message>
    <message>
        <source>Bild anzeigen</source>
        <translation>Show image</translation>
    </message>
    <message>
        <source>Displayposition einstellen</source>
        <translation>Set display position</translation>
    </message>
    <message>
        <source>Höhenverstellung einstellen</source>
        <translation>Set height</translation>
    </message>
    <message>
        <source>Höhenverstellung nach oben</source>
        <translation>Move height up</translation>
    </message>
    <message>
        <source>Höhenverstellung nach unten</source>
        <translation>Move height down</translation>
    </message>
    <message>
        <source>Höhenverstellung stop</source>
        <translation>Stop height adjustment</translation>
    </message>
    <message>
        <source>Blende einstellen</source>
        <translation>Set filter</translation>
    </message>
    <message>
        <source>Sehtestgerät calibrate</source>
        <translation>Calibrate vision tester</translation>
    </message>
    <message>
        <source>Programm neustarten</source>
        <translation>Restart program</translation>
    </message>
    <message>
        <source>System neustarten</source>
        <translation>Restart system</translation>
    </message>
    <message>
        <source>System runterfahren</source>
        <translation>Shut down system</translation>
    </message>
    <message>
        <source>Bildschirmschoner anzeigen</source>
        <translation>Show screensaver</translation>
    </message>
    <message>
        <source>Blendring einstellen</source>
        <translation>Set glare ring</translation>
    </message>
    <message>
        <source>Befehl ausgeführt</source>
        <translation>Command carried out</translation>
    </message>
    <message>
        <source>Befehl wird ausgeführt</source>
        <translation>Command being carried out</translation>
    </message>
    <message>
        <source>Befehl wurde nicht ausgeführt</source>
        <translation>Command was not carried out</translation>
    </message>
    <message>
        <source>Datentransfer</source>
        <translation>Data transfer</translation>
    </message>
    <message>
        <source>Befehl unbekannt</source>
        <translation>Unknown command</translation>
    </message>
    <message>
        <source>Sehtestgerät</source>
        <translation>Vision tester</translation>
    </message>
    <message>
        <source>zurücksetzten</source>
        <translation>reset</translation>
    </message>
</context>
<context>
    <name>LanguageChangerGUIClass</name>
    <message>
        <source>Mirelta Update</source>
        <translation>Mirelta Update</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Mirelta_PCUpdaterClass</name>
    <message>
        <source>Mirelta_PCUpdater</source>
        <translation>Mirelta_PCUpdater</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>USB-Stick</source>
        <translation>USB stick</translation>
    </message>
    <message>
        <source>USB-Kabel</source>
        <translation>USB cable</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Bitte auf Start drücken um das Update zu starten...</source>
        <translation>Please press Start to begin the update...</translation>
    </message>
    <message>
        <source>Automatische Einstellungen</source>
        <translation>Automatic settings</translation>
    </message>
    <message>
        <source>Manuelle Einstellungen</source>
        <translation>Manual settings</translation>
    </message>
    <message>
        <source>Gerät:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>Touch-SW:</source>
        <translation>Touch SW:</translation>
    </message>
    <message>
        <source>Gerät-SW:</source>
        <translation>Device SW:</translation>
    </message>
</context>
<context>
    <name>StickMode</name>
    <message>
        <source>Es wurde kein Update gefunden!</source>
        <translation>No update was found!</translation>
    </message>
    <message>
        <source>Updates konnten nicht auf den USB-Stick übertragen werden!</source>
        <translation>The updates could not be copied to the USB stick!</translation>
    </message>
    <message>
        <source>Updateprozess gestartet, bitte warten...</source>
        <translation>Update started, please wait...</translation>
    </message>
    <message>
        <source>Updates auf USB-Stick erfolgreich übertragen.</source>
        <translation>Updates copied to the USB stick successfully.</translation>
    </message>
</context>
<context>
    <name>UpdateManualGuiClass</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Bitte die zu aktualisierenden Bereiche wählen:</source>
        <translation>Please choose the areas to update:</translation>
    </message>
    <message>
        <source>Sehtestbilder</source>
        <translation>Test images</translation>
    </message>
    <message>
        <source>Untersuchungsdefinitionen</source>
        <translation>Exam definitions</translation>
    </message>
    <message>
        <source>Geräte-Software</source>
        <translation>Device software</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>pcupdater::Dialogs</name>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>pcupdater::PcUpdater</name>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Bitte auf Start drücken um das Update zu starten...</source>
        <translation>Please press Start to begin the update...</translation>
    </message>
    <message>
        <source>Mirelta Geräte Update</source>
        <translation>Mirelta Device Update</translation>
    </message>
    <message>
        <source>Geräte Update</source>
        <translation>Device update</translation>
    </message>
    <message>
        <source>Geräte Update...</source>
        <translation>Device update...</translation>
    </message>
    <message>
        <source>Verbindung zum Gerät wird aufgebaut...</source>
        <translation>Connecting to the device...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Mirelta</source>
        <translation>Mirelta</translation>
    </message>
    <message>
        <source>Sehtestgerät nicht gefunden, erneut versuchen?</source>
        <translation>Vision tester not found, try again?</translation>
    </message>
    <message>
        <source>Geräte: </source>
        <translation>Device: </translation>
    </message>
    <message>
        <source>Gerät-SW: </source>
        <translation>Device SW: </translation>
    </message>
    <message>
        <source>Touch-SW: </source>
        <translation>Touch SW: </translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Mirelta Update-Manager</source>
        <translation>Mirelta Update Manager</translation>
    </message>
    <message>
        <source>Corlane USB-Stick nicht gefunden, bitte manuell den USB-Stick auswählen</source>
        <translation>Corlane USB stick not found, please select the USB stick manually</translation>
    </message>
    <message>
        <source>USB-Stick auswählen</source>
        <translation>Select USB stick</translation>
    </message>
    <message>
        <source>Update beendet.</source>
        <translation>Update finished.</translation>
    </message>
    <message>
        <source>Es wurde kein Updatebereich ausgewählt.</source>
        <translation>No update area was selected.</translation>
    </message>
    <message>
        <source>Das Gerät ist bereits auf dem aktuellen Stand.</source>
        <translation>The device is already up to date.</translation>
    </message>
    <message>
        <source>Software wird überprüft, bitte warten...</source>
        <translation>Checking the software, please wait...</translation>
    </message>
    <message>
        <source>Software wird neugestartet, bitte warten...</source>
        <translation>Restarting the software, please wait...</translation>
    </message>
    <message>
        <source>Software Teil %1 von %2 wird aktualisiert, bitte warten...</source>
        <translation>Updating software part %1 of %2, please wait...</translation>
    </message>
    <message>
        <source>Update fehlgeschlagen! Nicht alle Teile wurden übertragen.</source>
        <translation>Update failed! Not every part was transferred.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Updateprozess wird abgeschlossen, bitte warten...</source>
        <translation>Finishing the update, please wait...</translation>
    </message>
    <message>
        <source>Update erfolgreich abgeschlossen.</source>
        <translation>Update completed successfully.</translation>
    </message>
</context>
<context>
    <name>pcupdater::UpdateManualGui</name>
    <message>
        <source>Mirelta Geräte Update</source>
        <translation>Mirelta Device Update</translation>
    </message>
    <message>
        <source>Bitte die zu aktualisierenden Bereiche wählen:</source>
        <translation>Please choose the areas to update:</translation>
    </message>
    <message>
        <source> Sehtestbilder</source>
        <translation> Test images</translation>
    </message>
    <message>
        <source> Untersuchungsdefinitionen</source>
        <translation> Exam definitions</translation>
    </message>
    <message>
        <source>Geräte-Software</source>
        <translation>Device software</translation>
    </message>
</context>
<context>
    <name>pcupdater::ZentraCom</name>
    <message>
        <source>Einen Moment bitte.</source>
        <translation>One moment, please.</translation>
    </message>
    <message>
        <source>Das Sehtestgerät wurde nicht gefunden!</source>
        <translation>The vision tester was not found!</translation>
    </message>
    <message>
        <source>Zugriff auf das Sehtestgerät wurde verweigert!</source>
        <translation>Access to the vision tester was denied!</translation>
    </message>
    <message>
        <source>Sehtestgerät nicht gefunden!</source>
        <translation>Vision tester not found!</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Bei der Kommunikation mit dem Sehtestgerät ist ein unbekannter Fehler aufgetaucht!</source>
        <translation>An unknown error occurred while communicating with the vision tester!</translation>
    </message>
    <message>
        <source>Bei der Kommunikation mit dem Sehtestgerät wurde eine</source>
        <translation>While communicating with the vision tester, an</translation>
    </message>
    <message>
        <source> nicht definierte Antwort empfangen!</source>
        <translation> undefined answer was received!</translation>
    </message>
    <message>
        <source>Der folgende Befehl konnte vom Gerät nicht ausgeführt werden:</source>
        <translation>The device could not carry out the following command:</translation>
    </message>
    <message>
        <source>Fehler: Befehl kann nicht ausgeführt werden!</source>
        <translation>Error: the command cannot be carried out!</translation>
    </message>
    <message>
        <source>Bitte das Gerät neustarten.</source>
        <translation>Please restart the device.</translation>
    </message>
    <message>
        <source>Befehl:</source>
        <translation>Command:</translation>
    </message>
    <message>
        <source>Bitte nochmal versuchen, sollte der Fehler erneut auftretten, das Gerät aus und wieder einschalten und den Vorgang wiederholen.</source>
        <translation>Please try again; should the error occur again, switch the device off and on again and repeat the procedure.</translation>
    </message>
    <message>
        <source>
Befehl: </source>
        <translation>
Command: </translation>
    </message>
    <message>
        <source>Verbindung mit dem Sehtestgerät fehlgeschlagen!</source>
        <translation>Connection to the vision tester failed!</translation>
    </message>
    <message>
        <source>Gerät neustarten und nochmal versuchen...</source>
        <translation>Restart the device and try again...</translation>
    </message>
    <message>
        <source>Verbindungskontrolle, bitte warten</source>
        <translation>Checking the connection, please wait</translation>
    </message>
    <message>
        <source>Gerät wurde nicht gefunden, bitte Gerät neustarten...</source>
        <translation>Device not found, please restart the device...</translation>
    </message>
    <message>
        <source>Der Status des Gerätes kann nur ermittelt werden, wenn Mirelta mit dem Sehtestgerät verbunden ist</source>
        <translation>The device&apos;s status can only be determined while Mirelta is connected to the vision tester</translation>
    </message>
    <message>
        <source>Gerätestatus wird empfangen, bitte warten...</source>
        <translation>Receiving the device status, please wait...</translation>
    </message>
    <message>
        <source>Bilder werden aktualisiert, bitte warten...</source>
        <translation>Updating images, please wait...</translation>
    </message>
    <message>
        <source>Untersuchungsvorlagen werden aktualisiert, bitte warten...</source>
        <translation>Updating exam templates, please wait...</translation>
    </message>
    <message>
        <source>Bei der Kommunikation mit dem Sehtestgerät wurde ein</source>
        <translation>While communicating with the vision tester, an</translation>
    </message>
    <message>
        <source> unbekanntes Datenpaket empfangen!</source>
        <translation> unknown data packet was received!</translation>
    </message>
</context>
</TS>
