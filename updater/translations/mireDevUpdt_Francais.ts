<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="de">
<context>
    <name>ComPacket</name>
    <message>
        <source>Version senden</source>
        <translation>Envoyer la version</translation>
    </message>
    <message>
        <source>Bild anzeigen</source>
        <translation>Afficher l&apos;image</translation>
    </message>
    <message>
        <source>Displayposition einstellen</source>
        <translation>Régler la position de l&apos;écran</translation>
    </message>
    <message>
        <source>Höhenverstellung einstellen</source>
        <translation>Régler la hauteur</translation>
    </message>
    <message>
        <source>Höhenverstellung nach oben</source>
        <translation>Monter la hauteur</translation>
    </message>
    <message>
        <source>Höhenverstellung nach unten</source>
        <translation>Descendre la hauteur</translation>
    </message>
    <message>
        <source>Höhenverstellung stop</source>
        <translation>Arrêter le réglage de hauteur</translation>
    </message>
    <message>
        <source>Blende einstellen</source>
        <translation>Régler le filtre</translation>
    </message>
    <message>
        <source>Sehtestgerät calibrate</source>
        <translation>Calibrer l&apos;appareil de dépistage visuel</translation>
    </message>
    <message>
        <source>Programm neustarten</source>
        <translation>Redémarrer le programme</translation>
    </message>
    <message>
        <source>System neustarten</source>
        <translation>Redémarrer le système</translation>
    </message>
    <message>
        <source>System runterfahren</source>
        <translation>Arrêter le système</translation>
    </message>
    <message>
        <source>Bildschirmschoner anzeigen</source>
        <translation>Afficher l&apos;économiseur d&apos;écran</translation>
    </message>
    <message>
        <source>Blendring einstellen</source>
        <translation>Régler l&apos;anneau d&apos;éblouissement</translation>
    </message>
    <message>
        <source>Befehl ausgeführt</source>
        <translation>Commande exécutée</translation>
    </message>
    <message>
        <source>Befehl wird ausgeführt</source>
        <translation>Commande en cours d&apos;exécution</translation>
    </message>
    <message>
        <source>Befehl wurde nicht ausgeführt</source>
        <translation>La commande n&apos;a pas été exécutée</translation>
    </message>
    <message>
        <source>Datentransfer</source>
        <translation>Transfert de données</translation>
    </message>
    <message>
        <source>Befehl unbekannt</source>
        <translation>Commande inconnue</translation>
    </message>
    <message>
        <source>Sehtestgerät</source>
        <translation>Appareil de dépistage visuel</translation>
    </message>
    <message>
        <source>zurücksetzten</source>
        <translation>(réinitialisation)</translation>
    </message>
</context>
<context>
    <name>LanguageChangerGUIClass</name>
    <message>
        <source>Mirelta Update</source>
        <translation>Mise à jour Mirelta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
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
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>USB-Stick</source>
        <translation>Clé USB</translation>
    </message>
    <message>
        <source>USB-Kabel</source>
        <translation>Câble USB</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Bitte auf Start drücken um das Update zu starten...</source>
        <translation>Veuillez appuyer sur Démarrer pour lancer la mise à jour...</translation>
    </message>
    <message>
        <source>Automatische Einstellungen</source>
        <translation>Réglages automatiques</translation>
    </message>
    <message>
        <source>Manuelle Einstellungen</source>
        <translation>Réglages manuels</translation>
    </message>
    <message>
        <source>Gerät:</source>
        <translation>Appareil :</translation>
    </message>
    <message>
        <source>Touch-SW:</source>
        <translation>Logiciel tactile :</translation>
    </message>
    <message>
        <source>Gerät-SW:</source>
        <translation>Logiciel appareil :</translation>
    </message>
</context>
<context>
    <name>StickMode</name>
    <message>
        <source>Es wurde kein Update gefunden!</source>
        <translation>Aucune mise à jour trouvée !</translation>
    </message>
    <message>
        <source>Updates konnten nicht auf den USB-Stick übertragen werden!</source>
        <translation>Les mises à jour n&apos;ont pas pu être copiées sur la clé USB !</translation>
    </message>
    <message>
        <source>Updateprozess gestartet, bitte warten...</source>
        <translation>Mise à jour lancée, veuillez patienter...</translation>
    </message>
    <message>
        <source>Updates auf USB-Stick erfolgreich übertragen.</source>
        <translation>Mises à jour copiées sur la clé USB avec succès.</translation>
    </message>
</context>
<context>
    <name>UpdateManualGuiClass</name>
    <message>
        <source>Dialog</source>
        <translation>Dialogue</translation>
    </message>
    <message>
        <source>Bitte die zu aktualisierenden Bereiche wählen:</source>
        <translation>Veuillez choisir les domaines à mettre à jour :</translation>
    </message>
    <message>
        <source>Sehtestbilder</source>
        <translation>Images de test</translation>
    </message>
    <message>
        <source>Untersuchungsdefinitionen</source>
        <translation>Définitions d&apos;examen</translation>
    </message>
    <message>
        <source>Geräte-Software</source>
        <translation>Logiciel de l&apos;appareil</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>pcupdater::Dialogs</name>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>pcupdater::PcUpdater</name>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Bitte auf Start drücken um das Update zu starten...</source>
        <translation>Veuillez appuyer sur Démarrer pour lancer la mise à jour...</translation>
    </message>
    <message>
        <source>Mirelta Geräte Update</source>
        <translation>Mise à jour de l&apos;appareil Mirelta</translation>
    </message>
    <message>
        <source>Geräte Update</source>
        <translation>Mise à jour de l&apos;appareil</translation>
    </message>
    <message>
        <source>Geräte Update...</source>
        <translation>Mise à jour de l&apos;appareil...</translation>
    </message>
    <message>
        <source>Verbindung zum Gerät wird aufgebaut...</source>
        <translation>Connexion à l&apos;appareil en cours...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Mirelta</source>
        <translation>Mirelta</translation>
    </message>
    <message>
        <source>Sehtestgerät nicht gefunden, erneut versuchen?</source>
        <translation>Appareil de dépistage visuel introuvable, réessayer ?</translation>
    </message>
    <message>
        <source>Geräte: </source>
        <translation>Appareil : </translation>
    </message>
    <message>
        <source>Gerät-SW: </source>
        <translation>Logiciel appareil : </translation>
    </message>
    <message>
        <source>Touch-SW: </source>
        <translation>Logiciel tactile : </translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Mirelta Update-Manager</source>
        <translation>Gestionnaire de mises à jour Mirelta</translation>
    </message>
    <message>
        <source>Corlane USB-Stick nicht gefunden, bitte manuell den USB-Stick auswählen</source>
        <translation>Clé USB Corlane introuvable, veuillez sélectionner la clé USB manuellement</translation>
    </message>
    <message>
        <source>USB-Stick auswählen</source>
        <translation>Sélectionner la clé USB</translation>
    </message>
    <message>
        <source>Update beendet.</source>
        <translation>Mise à jour terminée.</translation>
    </message>
    <message>
        <source>Es wurde kein Updatebereich ausgewählt.</source>
        <translation>Aucun domaine de mise à jour n&apos;a été sélectionné.</translation>
    </message>
    <message>
        <source>Das Gerät ist bereits auf dem aktuellen Stand.</source>
        <translation>L&apos;appareil est déjà à jour.</translation>
    </message>
    <message>
        <source>Software wird überprüft, bitte warten...</source>
        <translation>Vérification du logiciel, veuillez patienter...</translation>
    </message>
    <message>
        <source>Software wird neugestartet, bitte warten...</source>
        <translation>Redémarrage du logiciel, veuillez patienter...</translation>
    </message>
    <message>
        <source>Software Teil %1 von %2 wird aktualisiert, bitte warten...</source>
        <translation>Mise à jour du logiciel, partie %1 sur %2, veuillez patienter...</translation>
    </message>
    <message>
        <source>Update fehlgeschlagen! Nicht alle Teile wurden übertragen.</source>
        <translation>Échec de la mise à jour ! Toutes les parties n&apos;ont pas été transférées.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Updateprozess wird abgeschlossen, bitte warten...</source>
        <translation>Finalisation de la mise à jour, veuillez patienter...</translation>
    </message>
    <message>
        <source>Update erfolgreich abgeschlossen.</source>
        <translation>Mise à jour terminée avec succès.</translation>
    </message>
</context>
<context>
    <name>pcupdater::UpdateManualGui</name>
    <message>
        <source>Mirelta Geräte Update</source>
        <translation>Mise à jour de l&apos;appareil Mirelta</translation>
    </message>
    <message>
        <source>Bitte die zu aktualisierenden Bereiche wählen:</source>
        <translation>Veuillez choisir les domaines à mettre à jour :</translation>
    </message>
    <message>
        <source> Sehtestbilder</source>
        <translation> Images de test</translation>
    </message>
    <message>
        <source> Untersuchungsdefinitionen</source>
        <translation> Définitions d&apos;examen</translation>
    </message>
    <message>
        <source>Geräte-Software</source>
        <translation>Logiciel de l&apos;appareil</translation>
    </message>
</context>
<context>
    <name>pcupdater::ZentraCom</name>
    <message>
        <source>Einen Moment bitte.</source>
        <translation>Un instant, s&apos;il vous plaît.</translation>
    </message>
    <message>
        <source>Das Sehtestgerät wurde nicht gefunden!</source>
        <translation>L&apos;appareil de dépistage visuel est introuvable !</translation>
    </message>
    <message>
        <source>Zugriff auf das Sehtestgerät wurde verweigert!</source>
        <translation>L&apos;accès à l&apos;appareil de dépistage visuel a été refusé !</translation>
    </message>
    <message>
        <source>Sehtestgerät nicht gefunden!</source>
        <translation>Appareil de dépistage visuel introuvable !</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bei der Kommunikation mit dem Sehtestgerät ist ein unbekannter Fehler aufgetaucht!</source>
        <translation>Une erreur inconnue s&apos;est produite lors de la communication avec l&apos;appareil de dépistage visuel !</translation>
    </message>
    <message>
        <source>Bei der Kommunikation mit dem Sehtestgerät wurde eine</source>
        <translation>Lors de la communication avec l&apos;appareil de dépistage visuel, une</translation>
    </message>
    <message>
        <source> nicht definierte Antwort empfangen!</source>
        <translation> réponse non définie a été reçue !</translation>
    </message>
    <message>
        <source>Der folgende Befehl konnte vom Gerät nicht ausgeführt werden:</source>
        <translation>L&apos;appareil n&apos;a pas pu exécuter la commande suivante :</translation>
    </message>
    <message>
        <source>Fehler: Befehl kann nicht ausgeführt werden!</source>
        <translation>Erreur : la commande ne peut pas être exécutée !</translation>
    </message>
    <message>
        <source>Bitte das Gerät neustarten.</source>
        <translation>Veuillez redémarrer l&apos;appareil.</translation>
    </message>
    <message>
        <source>Befehl:</source>
        <translation>Commande :</translation>
    </message>
    <message>
        <source>Bitte nochmal versuchen, sollte der Fehler erneut auftretten, das Gerät aus und wieder einschalten und den Vorgang wiederholen.</source>
        <translation>Veuillez réessayer ; si l&apos;erreur se reproduit, éteignez puis rallumez l&apos;appareil et recommencez l&apos;opération.</translation>
    </message>
    <message>
        <source>
Befehl: </source>
        <translation>
Commande : </translation>
    </message>
    <message>
        <source>Verbindung mit dem Sehtestgerät fehlgeschlagen!</source>
        <translation>La connexion à l&apos;appareil de dépistage visuel a échoué !</translation>
    </message>
    <message>
        <source>Gerät neustarten und nochmal versuchen...</source>
        <translation>Redémarrez l&apos;appareil et réessayez...</translation>
    </message>
    <message>
        <source>Verbindungskontrolle, bitte warten</source>
        <translation>Contrôle de la connexion, veuillez patienter</translation>
    </message>
    <message>
        <source>Gerät wurde nicht gefunden, bitte Gerät neustarten...</source>
        <translation>Appareil introuvable, veuillez redémarrer l&apos;appareil...</translation>
    </message>
    <message>
        <source>Der Status des Gerätes kann nur ermittelt werden, wenn Mirelta mit dem Sehtestgerät verbunden ist</source>
        <translation>L&apos;état de l&apos;appareil ne peut être déterminé que si Mirelta est connecté à l&apos;appareil de dépistage visuel</translation>
    </message>
    <message>
        <source>Gerätestatus wird empfangen, bitte warten...</source>
        <translation>Réception de l&apos;état de l&apos;appareil, veuillez patienter...</translation>
    </message>
    <message>
        <source>Bilder werden aktualisiert, bitte warten...</source>
        <translation>Mise à jour des images, veuillez patienter...</translation>
    </message>
    <message>
        <source>Untersuchungsvorlagen werden aktualisiert, bitte warten...</source>
        <translation>Mise à jour des modèles d&apos;examen, veuillez patienter...</translation>
    </message>
    <message>
        <source>Bei der Kommunikation mit dem Sehtestgerät wurde ein</source>
        <translation>Lors de la communication avec l&apos;appareil de dépistage visuel, un</translation>
    </message>
    <message>
        <source> unbekanntes Datenpaket empfangen!</source>
        <translation> paquet de données inconnu a été reçu !</translation>
    </message>
</context>
</TS>
