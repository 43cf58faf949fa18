<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>GPSSettingsController</name>
    <message>
        <source>Miles</source>
        <translation>Meilen</translation>
    </message>
    <message>
        <source>Kilometer</source>
        <translation>Kilometer</translation>
    </message>
    <message>
        <source>Nautical Miles</source>
        <translation>Seemeilen</translation>
    </message>
    <message>
        <source>Degrees, minutes</source>
        <translation>Grad, Minuten</translation>
    </message>
    <message>
        <source>Decimal degrees</source>
        <translation>Dezimalgrad</translation>
    </message>
    <message>
        <source>Degrees, minutes, seconds</source>
        <translation>Grad, Minuten, Sekunden</translation>
    </message>
    <message>
        <source>UTM</source>
        <translation>UTM</translation>
    </message>
    <message>
        <source>MGRS</source>
        <translation>MGRS</translation>
    </message>
    <message>
        <source>Maidenhead locator</source>
        <translation>Maidenhead-Locator</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>fixwatch</source>
        <translation>fixwatch</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Course</source>
        <translation>Kurs</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>Satellites</source>
        <translation>Satelliten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>&amp;GPS</source>
        <translation>&amp;GPS</translation>
    </message>
    <message>
        <source>&amp;Drawers</source>
        <translation>&amp;Schubladen</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>S&amp;ettings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Satellites</source>
        <translation>&amp;Satelliten</translation>
    </message>
    <message>
        <source>&amp;Monitor</source>
        <translation>&amp;Monitor</translation>
    </message>
    <message>
        <source>&amp;Helmaro</source>
        <translation>&amp;Helmaro</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy Position</source>
        <translation>Position &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy as &amp;geo: URI</source>
        <translation>Als &amp;geo:-URI kopieren</translation>
    </message>
    <message>
        <source>UTM</source>
        <translation>UTM</translation>
    </message>
    <message>
        <source>MGRS</source>
        <translation>MGRS</translation>
    </message>
    <message>
        <source>Locator</source>
        <translation>Locator</translation>
    </message>
    <message>
        <source>&amp;Accuracy</source>
        <translation>&amp;Genauigkeit</translation>
    </message>
    <message>
        <source>H&amp;istory</source>
        <translation>&amp;Verlauf</translation>
    </message>
</context>
<context>
    <name>MessageTexts</name>
    <message>
        <source>fixwatch</source>
        <comment>CFBundleName</comment>
        <translation>fixwatch</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>NSOK</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>NSSave</comment>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <comment>NSDontSave</comment>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>NSDelete</comment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Don&apos;t Delete</source>
        <comment>NSDontDelete</comment>
        <translation>Nicht löschen</translation>
    </message>
    <message>
        <source>The serial port could not be opened. Check that the GPS receiver is plugged in and that no other program is using the port, then choose the port again in the settings drawer.</source>
        <comment>NSUnableToOpenPort</comment>
        <translation>Die serielle Schnittstelle konnte nicht geöffnet werden. Prüfen Sie, ob der GPS-Empfänger angeschlossen ist und kein anderes Programm die Schnittstelle benutzt, und wählen Sie die Schnittstelle dann in den Einstellungen erneut aus.</translation>
    </message>
    <message>
        <source>Auto</source>
        <comment>NSAutomatic</comment>
        <extracomment>Receiver mode in the fix field (&quot;Auto-3D&quot;).</extracomment>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>NSManual</comment>
        <extracomment>Receiver mode in the fix field (&quot;Manual-2D&quot;).</extracomment>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>No Fix</source>
        <comment>NSNoFix</comment>
        <translation>Kein Fix</translation>
    </message>
    <message>
        <source>2D</source>
        <comment>NS2D</comment>
        <translation>2D</translation>
    </message>
    <message>
        <source>3D</source>
        <comment>NS3D</comment>
        <translation>3D</translation>
    </message>
    <message>
        <source>Invalid</source>
        <comment>NSInvalid</comment>
        <extracomment>Fix quality in the fix field (&quot;Invalid-No Fix&quot;).</extracomment>
        <translation>Ungültig</translation>
    </message>
    <message>
        <source>GPS</source>
        <comment>NSGPS</comment>
        <translation>GPS</translation>
    </message>
    <message>
        <source>DGPS</source>
        <comment>NSDGPS</comment>
        <translation>DGPS</translation>
    </message>
    <message>
        <source>PPS</source>
        <comment>NSPPS</comment>
        <extracomment>Fix quality in the fix field: precise positioning service (&quot;PPS-Auto-3D&quot;).</extracomment>
        <translation>PPS</translation>
    </message>
    <message>
        <source>RTK Fixed</source>
        <comment>NSRTKFixed</comment>
        <extracomment>Fix quality in the fix field: real-time kinematic, ambiguities fixed.</extracomment>
        <translation>RTK-Fix</translation>
    </message>
    <message>
        <source>RTK Float</source>
        <comment>NSRTKFloat</comment>
        <extracomment>Fix quality in the fix field: real-time kinematic, ambiguities not yet fixed.</extracomment>
        <translation>RTK-Float</translation>
    </message>
    <message>
        <source>Estimated</source>
        <comment>NSEstimated</comment>
        <extracomment>Fix quality in the fix field: dead reckoning.</extracomment>
        <translation>Geschätzt</translation>
    </message>
    <message>
        <source>Manual Input</source>
        <comment>NSManualFix</comment>
        <extracomment>Fix quality in the fix field: a position typed into the receiver.</extracomment>
        <translation>Manuelle Eingabe</translation>
    </message>
    <message>
        <source>Simulated</source>
        <comment>NSSimulated</comment>
        <extracomment>Fix quality in the fix field: the receiver simulates its fix.</extracomment>
        <translation>Simuliert</translation>
    </message>
    <message>
        <source>The GPS receiver has not reported a position for more than 90 seconds. Make sure it has a clear view of the sky and is still connected.</source>
        <comment>NSNoGPSPositionData</comment>
        <translation>Der GPS-Empfänger hat seit über 90 Sekunden keine Position gemeldet. Sorgen Sie für freie Sicht zum Himmel und prüfen Sie, ob der Empfänger noch angeschlossen ist.</translation>
    </message>
    <message>
        <source>HDOP</source>
        <comment>NSHDOP</comment>
        <extracomment>Horizontal dilution of precision, in the satellite drawer.</extracomment>
        <translation>HDOP</translation>
    </message>
    <message>
        <source>HPE</source>
        <comment>NSHPE</comment>
        <extracomment>Horizontal position error, in the satellite drawer.</extracomment>
        <translation>HPE</translation>
    </message>
    <message>
        <source>Altitude</source>
        <comment>NSALT</comment>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>NSStart</comment>
        <extracomment>The monitor drawer&apos;s button while the monitor is stopped.</extracomment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>NSStop</comment>
        <extracomment>The monitor drawer&apos;s button while the monitor runs.</extracomment>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>No serial port was found, so fixwatch cannot talk to a GPS receiver. Connect the receiver (or its USB serial adapter) and start fixwatch again. fixwatch will now quit.</source>
        <comment>NSNoGPS</comment>
        <translation>Es wurde keine serielle Schnittstelle gefunden, daher kann fixwatch mit keinem GPS-Empfänger sprechen. Schließen Sie den Empfänger (oder seinen USB-Seriell-Adapter) an und starten Sie fixwatch erneut. fixwatch wird jetzt beendet.</translation>
    </message>
    <message>
        <source>Some of the stored settings could not be read and have been reset to their defaults. Check the port, rate and units in the settings drawer; they are saved again when you quit.</source>
        <comment>NSCorruptSettings</comment>
        <translation>Einige gespeicherte Einstellungen waren nicht lesbar und wurden auf die Standardwerte zurückgesetzt. Prüfen Sie Schnittstelle, Rate und Einheiten in den Einstellungen; sie werden beim Beenden wieder gespeichert.</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2. The file was left as it was, so the port, rate and units chosen since the start are not kept.</source>
        <comment>NSSettingsNotSaved</comment>
        <extracomment>%1 is the settings file, %2 the reason.</extracomment>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2. Die Datei blieb unverändert; die seit dem Start gewählten Werte für Schnittstelle, Rate und Einheiten werden nicht übernommen.</translation>
    </message>
    <message>
        <source>Yes</source>
        <comment>NSYes</comment>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <comment>NSNo</comment>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Start the program “%1” from a removable volume? Start programs only from volumes you trust.</source>
        <comment>NSLaunchFromVolume</comment>
        <extracomment>%1 is the name of the program file.</extracomment>
        <translation>Das Programm „%1“ von einem Wechseldatenträger starten? Starten Sie Programme nur von Datenträgern, denen Sie vertrauen.</translation>
    </message>
    <message>
        <source>Compass</source>
        <comment>NSAXCompass</comment>
        <translation>Kompass</translation>
    </message>
    <message>
        <source>Heading %1°</source>
        <comment>NSAXHeading</comment>
        <translation>Kurs %1°</translation>
    </message>
    <message>
        <source>No heading</source>
        <comment>NSAXNoHeading</comment>
        <translation>Kein Kurs</translation>
    </message>
    <message>
        <source>Data-ready lamp</source>
        <comment>NSAXLamp</comment>
        <translation>Datenlampe</translation>
    </message>
    <message>
        <source>No data from the receiver</source>
        <comment>NSAXLampNoData</comment>
        <translation>Keine Daten vom Empfänger</translation>
    </message>
    <message>
        <source>Data that is not decoded</source>
        <comment>NSAXLampUndecoded</comment>
        <translation>Daten, die nicht dekodiert werden</translation>
    </message>
    <message>
        <source>Decoded data</source>
        <comment>NSAXLampDecoded</comment>
        <translation>Dekodierte Daten</translation>
    </message>
    <message>
        <source>Satellites</source>
        <comment>NSAXSatellites</comment>
        <translation>Satelliten</translation>
    </message>
    <message>
        <source>%1 satellites in view, %2 used</source>
        <comment>NSAXInViewUsed</comment>
        <translation>%1 Satelliten sichtbar, %2 benutzt</translation>
    </message>
    <message>
        <source>%1 satellites in view, %2 with a signal</source>
        <comment>NSAXInViewSignal</comment>
        <translation>%1 Satelliten sichtbar, %2 mit Signal</translation>
    </message>
    <message>
        <source>%1: elevation %2°, azimuth %3°, signal %4 dB-Hz</source>
        <comment>NSAXSatellite</comment>
        <translation>%1: Höhe %2°, Azimut %3°, Signal %4 dB-Hz</translation>
    </message>
    <message>
        <source>%1: no position, signal %2 dB-Hz</source>
        <comment>NSAXSatelliteUnplaced</comment>
        <translation>%1: keine Position, Signal %2 dB-Hz</translation>
    </message>
    <message>
        <source>used</source>
        <comment>NSAXUsed</comment>
        <translation>benutzt</translation>
    </message>
    <message>
        <source>Opens or closes the %1 drawer (%2)</source>
        <comment>NSAXDrawerButton</comment>
        <translation>Öffnet oder schließt die Schublade %1 (%2)</translation>
    </message>
    <message>
        <source>The protocol the receiver speaks</source>
        <comment>NSAXTypeHelp</comment>
        <translation>Das Protokoll des Empfängers</translation>
    </message>
    <message>
        <source>The line rate; a new rate switches the receiver and reconnects</source>
        <comment>NSAXRateHelp</comment>
        <translation>Die Baudrate; eine neue Rate schaltet den Empfänger um und verbindet neu</translation>
    </message>
    <message>
        <source>The port of the receiver, chosen or typed (a device path, gpsd://HOST[:PORT] or tcp://HOST:PORT, then Return); network ports that opened are offered again; a new port reconnects</source>
        <comment>NSAXPortHelp</comment>
        <translation>Der Anschluss des Empfängers, gewählt oder eingetippt (ein Gerätepfad, gpsd://HOST[:PORT] oder tcp://HOST:PORT, dann die Eingabetaste); geöffnete Netzwerkanschlüsse werden wieder angeboten; ein neuer Anschluss verbindet neu</translation>
    </message>
    <message>
        <source>The unit of the speed</source>
        <comment>NSAXUnitsHelp</comment>
        <translation>Die Einheit der Geschwindigkeit</translation>
    </message>
    <message>
        <source>Received sentences</source>
        <comment>NSAXMonitorText</comment>
        <translation>Empfangene Sätze</translation>
    </message>
    <message>
        <source>Starts or stops listing the received sentences</source>
        <comment>NSAXMonitorStartHelp</comment>
        <translation>Startet oder stoppt die Liste der empfangenen Sätze</translation>
    </message>
    <message>
        <source>Empties the list of received sentences</source>
        <comment>NSAXMonitorClearHelp</comment>
        <translation>Leert die Liste der empfangenen Sätze</translation>
    </message>
    <message>
        <source>Starts the navigation application, or tells more about it</source>
        <comment>NSAXSplashHelp</comment>
        <translation>Startet die Navigationsanwendung oder erklärt sie</translation>
    </message>
    <message>
        <source>The receiver could not be reached over the network. Check that gpsd (or the network receiver) runs and answers at the address chosen in the settings drawer; fixwatch keeps trying to connect.</source>
        <comment>NSUnableToReachReceiver</comment>
        <translation>Der Empfänger war über das Netz nicht erreichbar. Prüfen Sie, ob gpsd (oder der Netzempfänger) läuft und unter der in den Einstellungen gewählten Adresse antwortet; fixwatch versucht weiter, sich zu verbinden.</translation>
    </message>
    <message>
        <source>Read through gpsd: the receiver set-up is skipped, because commands cannot reach the receiver through gpsd.</source>
        <comment>NSGpsdNoSetUp</comment>
        <translation>Gelesen über gpsd: Die Einrichtung des Empfängers entfällt, weil Befehle den Empfänger über gpsd nicht erreichen.</translation>
    </message>
    <message>
        <source>The time the receiver reports, in UTC</source>
        <comment>NSAXUtcHelp</comment>
        <translation>Die Uhrzeit, die der Empfänger meldet, in UTC</translation>
    </message>
    <message>
        <source>The latitude of the last position the receiver reported</source>
        <comment>NSAXLatitudeHelp</comment>
        <translation>Die geografische Breite der letzten Position, die der Empfänger gemeldet hat</translation>
    </message>
    <message>
        <source>The longitude of the last position the receiver reported</source>
        <comment>NSAXLongitudeHelp</comment>
        <translation>Die geografische Länge der letzten Position, die der Empfänger gemeldet hat</translation>
    </message>
    <message>
        <source>The course over ground, in degrees from true north</source>
        <comment>NSAXCourseHelp</comment>
        <translation>Der Kurs über Grund, in Grad von geografisch Nord</translation>
    </message>
    <message>
        <source>The speed over ground, in the unit chosen in the settings drawer</source>
        <comment>NSAXSpeedHelp</comment>
        <translation>Die Geschwindigkeit über Grund, in der Einheit, die in den Einstellungen gewählt ist</translation>
    </message>
    <message>
        <source>Whether the receiver has a fix: its quality, its mode and whether it is 2D or 3D</source>
        <comment>NSAXFixHelp</comment>
        <translation>Ob der Empfänger eine Position hat: ihre Qualität, der Modus und ob sie 2D oder 3D ist</translation>
    </message>
    <message>
        <source>The sentences the receiver sends, newest at the end, while the listing runs</source>
        <comment>NSAXMonitorTextHelp</comment>
        <translation>Die Sätze, die der Empfänger sendet, die neuesten am Ende, solange die Liste läuft</translation>
    </message>
    <message>
        <source>Helmaro picture</source>
        <comment>NSAXSplashPicture</comment>
        <translation>Helmaro-Bild</translation>
    </message>
    <message>
        <source>A night sky with a plot of satellites, for Helmaro; it shows no data of the receiver</source>
        <comment>NSAXSplashPictureHelp</comment>
        <translation>Ein Nachthimmel mit einer Karte der Satelliten, für Helmaro; es zeigt keine Daten des Empfängers</translation>
    </message>
    <message>
        <source>How the position is shown and copied: degrees, UTM, MGRS or a Maidenhead locator</source>
        <comment>NSAXPositionFormatHelp</comment>
        <translation>Wie die Position gezeigt und kopiert wird: in Grad, UTM, MGRS oder als Maidenhead-Locator</translation>
    </message>
    <message>
        <source>Fix quality</source>
        <comment>NSAccQuality</comment>
        <extracomment>The accuracy drawer&apos;s caption of the fix quality.</extracomment>
        <translation>Art der Position</translation>
    </message>
    <message>
        <source>CEP50</source>
        <comment>NSAccCep50</comment>
        <translation>CEP50</translation>
    </message>
    <message>
        <source>CEP95</source>
        <comment>NSAccCep95</comment>
        <translation>CEP95</translation>
    </message>
    <message>
        <source>2DRMS</source>
        <comment>NSAcc2Drms</comment>
        <translation>2DRMS</translation>
    </message>
    <message>
        <source>Receiver&apos;s estimate</source>
        <comment>NSAccEstimate</comment>
        <extracomment>The error ellipse the receiver reports (GST), 1 sigma.</extracomment>
        <translation>Schätzung des Empfängers</translation>
    </message>
    <message>
        <source>%1 × %2 (1 σ), %3°</source>
        <comment>NSAccEstimateValues</comment>
        <extracomment>Semi-major and semi-minor axis of the receiver&apos;s error ellipse, and its orientation from north.</extracomment>
        <translation>%1 × %2 (1 σ), %3°</translation>
    </message>
    <message>
        <source>Receiver&apos;s estimate (GST): 1 σ and 95 %</source>
        <comment>NSAccEstimateLegend</comment>
        <extracomment>Legend of the ellipses on the deviation map.</extracomment>
        <translation>Schätzung des Empfängers (GST): 1 σ und 95 %</translation>
    </message>
    <message>
        <source>Height above sea level</source>
        <comment>NSAccHeightMsl</comment>
        <translation>Höhe über dem Meeresspiegel</translation>
    </message>
    <message>
        <source>Height above ellipsoid</source>
        <comment>NSAccHeightEllipsoid</comment>
        <translation>Höhe über dem Ellipsoid</translation>
    </message>
    <message>
        <source>Geoid separation</source>
        <comment>NSAccGeoidSeparation</comment>
        <extracomment>Height of the geoid (sea level) above the ellipsoid.</extracomment>
        <translation>Geoidundulation</translation>
    </message>
    <message>
        <source>Age of corrections</source>
        <comment>NSAccDiffAge</comment>
        <extracomment>Seconds since the last differential correction.</extracomment>
        <translation>Alter der Korrekturdaten</translation>
    </message>
    <message>
        <source>Correction station</source>
        <comment>NSAccDiffStation</comment>
        <translation>Referenzstation</translation>
    </message>
    <message>
        <source>Reference</source>
        <comment>NSAccReference</comment>
        <extracomment>The point at the centre of the deviation map.</extracomment>
        <translation>Bezugspunkt</translation>
    </message>
    <message>
        <source>Mean of the fixes</source>
        <comment>NSAccReferenceMean</comment>
        <translation>Mittel der Positionen</translation>
    </message>
    <message>
        <source>Latitude (degrees)</source>
        <comment>NSAccLatitude</comment>
        <translation>Breite (Grad)</translation>
    </message>
    <message>
        <source>Longitude (degrees)</source>
        <comment>NSAccLongitude</comment>
        <translation>Länge (Grad)</translation>
    </message>
    <message>
        <source>Set</source>
        <comment>NSAccSetReference</comment>
        <extracomment>Makes the typed coordinates the reference.</extracomment>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Use this position</source>
        <comment>NSAccUseThisPosition</comment>
        <translation>Diese Position verwenden</translation>
    </message>
    <message>
        <source>Use the mean</source>
        <comment>NSAccUseMean</comment>
        <translation>Mittel verwenden</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>NSAccClear</comment>
        <extracomment>Forgets the fixes of the deviation map.</extracomment>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>N</source>
        <comment>NSAccNorth</comment>
        <extracomment>North on the deviation map.</extracomment>
        <translation>N</translation>
    </message>
    <message>
        <source>E</source>
        <comment>NSAccEast</comment>
        <extracomment>East on the deviation map.</extracomment>
        <translation>O</translation>
    </message>
    <message>
        <source>Fixes of the last hour: %1</source>
        <comment>NSAccFixes</comment>
        <translation>Positionen der letzten Stunde: %1</translation>
    </message>
    <message>
        <source>No fix yet</source>
        <comment>NSAccNoFix</comment>
        <translation>Noch keine Position</translation>
    </message>
    <message>
        <source>Deviation map</source>
        <comment>NSAXAccMap</comment>
        <translation>Abweichungskarte</translation>
    </message>
    <message>
        <source>The fixes of the last hour in metres east and north of the reference, with rings of their radii and the receiver&apos;s own error ellipse</source>
        <comment>NSAXAccMapHelp</comment>
        <translation>Die Positionen der letzten Stunde in Metern östlich und nördlich des Bezugspunkts, mit beschrifteten Ringen und der Fehlerellipse des Empfängers</translation>
    </message>
    <message>
        <source>%1 fixes; CEP50 %2, CEP95 %3, 2DRMS %4</source>
        <comment>NSAXAccMapState</comment>
        <translation>%1 Positionen; CEP50 %2, CEP95 %3, 2DRMS %4</translation>
    </message>
    <message>
        <source>Latitude of a reference point in decimal degrees, negative or S for south</source>
        <comment>NSAXAccLatitudeHelp</comment>
        <translation>Breite eines Bezugspunkts in Dezimalgrad, negativ oder S für Süd</translation>
    </message>
    <message>
        <source>Longitude of a reference point in decimal degrees, negative or W for west</source>
        <comment>NSAXAccLongitudeHelp</comment>
        <translation>Länge eines Bezugspunkts in Dezimalgrad, negativ oder W für West</translation>
    </message>
    <message>
        <source>Makes the typed coordinates the centre of the deviation map</source>
        <comment>NSAXAccSetReferenceHelp</comment>
        <translation>Macht die eingegebenen Koordinaten zur Mitte der Abweichungskarte</translation>
    </message>
    <message>
        <source>Makes the last fix the centre of the deviation map</source>
        <comment>NSAXAccUseThisPositionHelp</comment>
        <translation>Macht die letzte Position zur Mitte der Abweichungskarte</translation>
    </message>
    <message>
        <source>Centres the deviation map on the mean of the fixes</source>
        <comment>NSAXAccUseMeanHelp</comment>
        <translation>Zentriert die Abweichungskarte auf das Mittel der Positionen</translation>
    </message>
    <message>
        <source>Forgets the fixes and starts the statistics again</source>
        <comment>NSAXAccClearHelp</comment>
        <translation>Vergisst die Positionen und beginnt die Statistik neu</translation>
    </message>
    <message>
        <source>Span</source>
        <comment>NSHistSpan</comment>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <comment>NSHistTenMinutes</comment>
        <translation>10 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <comment>NSHistHour</comment>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>1 day</source>
        <comment>NSHistDay</comment>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <comment>NSHistExportCsv</comment>
        <translation>CSV exportieren…</translation>
    </message>
    <message>
        <source>Export PNG…</source>
        <comment>NSHistExportPng</comment>
        <translation>PNG exportieren…</translation>
    </message>
    <message>
        <source>Satellites in view (thin) and used (thick)</source>
        <comment>NSHistSatellites</comment>
        <extracomment>Strip chart title: thin lines in view, thick lines used.</extracomment>
        <translation>Satelliten sichtbar (dünn) und genutzt (dick)</translation>
    </message>
    <message>
        <source>HDOP (black) and PDOP (grey)</source>
        <comment>NSHistDop</comment>
        <translation>HDOP (schwarz) und PDOP (grau)</translation>
    </message>
    <message>
        <source>Mean signal per system, dB-Hz</source>
        <comment>NSHistSignal</comment>
        <translation>Mittleres Signal je System, dB-Hz</translation>
    </message>
    <message>
        <source>Fix quality</source>
        <comment>NSHistQuality</comment>
        <translation>Fix-Qualität</translation>
    </message>
    <message>
        <source>Altitude, m</source>
        <comment>NSHistAltitude</comment>
        <translation>Höhe, m</translation>
    </message>
    <message>
        <source>Speed, kn</source>
        <comment>NSHistSpeed</comment>
        <translation>Geschwindigkeit, kn</translation>
    </message>
    <message>
        <source>No samples yet</source>
        <comment>NSHistNoData</comment>
        <translation>Noch keine Werte</translation>
    </message>
    <message>
        <source>Values at the cursor</source>
        <comment>NSHistCursor</comment>
        <translation>Werte am Cursor</translation>
    </message>
    <message>
        <source>picked %1</source>
        <comment>NSHistPicked</comment>
        <extracomment>The signal of the satellite picked in the sky plot, in dB-Hz.</extracomment>
        <translation>gewählt %1</translation>
    </message>
    <message>
        <source>%1 (black)</source>
        <comment>NSHistPickedTitle</comment>
        <extracomment>Beside the signal chart&apos;s title: the satellite picked in the sky plot, drawn in black.</extracomment>
        <translation>%1 (schwarz)</translation>
    </message>
    <message>
        <source>%1 UTC. In view/used: %2. HDOP %3, PDOP %4. Signal (dB-Hz): %5. Fix: %6. Altitude %7 m, speed %8 kn</source>
        <comment>NSHistReadout</comment>
        <extracomment>%1 time, %2 in view/used per system, %3 HDOP, %4 PDOP, %5 signals, %6 fix quality, %7 altitude, %8 speed.</extracomment>
        <translation>%1 UTC. Sichtbar/genutzt: %2. HDOP %3, PDOP %4. Signal (dB-Hz): %5. Fix: %6. Höhe %7 m, Geschwindigkeit %8 kn</translation>
    </message>
    <message>
        <source>History charts</source>
        <comment>NSAXHistCharts</comment>
        <translation>Verlaufsdiagramme</translation>
    </message>
    <message>
        <source>Strip charts over the chosen span; Left, Right, Page Up, Page Down, Home and End move the cursor whose values are read out below</source>
        <comment>NSAXHistChartsHelp</comment>
        <translation>Streifendiagramme über den gewählten Zeitraum; Links, Rechts, Bild auf, Bild ab, Pos1 und Ende bewegen den Cursor, dessen Werte darunter stehen</translation>
    </message>
    <message>
        <source>How much of the past the charts show</source>
        <comment>NSAXHistSpanHelp</comment>
        <translation>Wie viel Vergangenheit die Diagramme zeigen</translation>
    </message>
    <message>
        <source>Saves the shown span&apos;s samples as a CSV file</source>
        <comment>NSAXHistCsvHelp</comment>
        <translation>Speichert die Werte des gezeigten Zeitraums als CSV-Datei</translation>
    </message>
    <message>
        <source>Saves the charts as a PNG picture</source>
        <comment>NSAXHistPngHelp</comment>
        <translation>Speichert die Diagramme als PNG-Bild</translation>
    </message>
</context>
<context>
    <name>MonitorPanel</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>PreferencesStore</name>
    <message>
        <source>the file could not be read at start, so it is not replaced</source>
        <translation>die Datei war beim Start nicht lesbar und wird darum nicht ersetzt</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the damaged file cannot be moved to %1: %2</source>
        <translation>die beschädigte Datei kann nicht nach %1 verschoben werden: %2</translation>
    </message>
</context>
<context>
    <name>SatellitePanel</name>
    <message>
        <source>Sky Plot</source>
        <translation>Himmelsansicht</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Show the sky plot and signal bars (Ctrl+T)</source>
        <translation>Himmelsansicht und Signalbalken zeigen (Strg+T)</translation>
    </message>
    <message>
        <source>Show the satellites as a table (Ctrl+T)</source>
        <translation>Die Satelliten als Tabelle zeigen (Strg+T)</translation>
    </message>
    <message>
        <source>Satellite table</source>
        <translation>Satellitentabelle</translation>
    </message>
    <message>
        <source>Switches the drawer between the sky plot and a table of the satellites</source>
        <translation>Schaltet die Schublade zwischen der Himmelsansicht und einer Tabelle der Satelliten um</translation>
    </message>
    <message>
        <source>Satellites</source>
        <translation>Satelliten</translation>
    </message>
    <message>
        <source>One row per satellite: system, number, elevation, azimuth, whether the fix uses it, and its signal on each band. Ctrl+S sorts by the current column.</source>
        <translation>Eine Zeile je Satellit: System, Nummer, Elevation, Azimut, ob die Positionsbestimmung ihn nutzt, und sein Signal in jedem Band. Strg+S sortiert nach der aktuellen Spalte.</translation>
    </message>
    <message>
        <source>Satellites and signals</source>
        <translation>Satelliten und Signale</translation>
    </message>
    <message>
        <source>How many satellites are in view, and how many signals on all their bands</source>
        <translation>Wie viele Satelliten sichtbar sind und wie viele Signale auf all ihren Bändern</translation>
    </message>
    <message>
        <source>%1 satellites, %2 signals</source>
        <translation>%1 Satelliten, %2 Signale</translation>
    </message>
</context>
<context>
    <name>SatelliteSky</name>
    <message>
        <source>other</source>
        <translation>andere</translation>
    </message>
    <message>
        <source>In view %1  Used %2</source>
        <translation>Sichtbar %1  Genutzt %2</translation>
    </message>
    <message>
        <source>used</source>
        <translation>genutzt</translation>
    </message>
    <message>
        <source>signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>no signal</source>
        <translation>kein Signal</translation>
    </message>
    <message>
        <source>2+ bands</source>
        <translation>2+ Bänder</translation>
    </message>
    <message>
        <source>In view %1  Used %2  Signals %3</source>
        <translation>Sichtbar %1  Genutzt %2  Signale %3</translation>
    </message>
</context>
<context>
    <name>SatelliteTableModel</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Used</source>
        <translation>Genutzt</translation>
    </message>
    <message>
        <source>Satellite system</source>
        <translation>Satellitensystem</translation>
    </message>
    <message>
        <source>Satellite number</source>
        <translation>Satellitennummer</translation>
    </message>
    <message>
        <source>Elevation in degrees above the horizon</source>
        <translation>Elevation in Grad über dem Horizont</translation>
    </message>
    <message>
        <source>Azimuth in degrees clockwise from north</source>
        <translation>Azimut in Grad im Uhrzeigersinn ab Norden</translation>
    </message>
    <message>
        <source>Whether the fix uses the satellite</source>
        <translation>Ob die Positionsbestimmung den Satelliten nutzt</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Signal in dB-Hz on the band %1</source>
        <translation>Signal in dB-Hz im Band %1</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>El.</source>
        <translation>El.</translation>
    </message>
    <message>
        <source>Az.</source>
        <translation>Az.</translation>
    </message>
</context>
<context>
    <name>SettingsDrawer</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Receiver:</source>
        <translation>Empfänger:</translation>
    </message>
    <message>
        <source>NMEA 0183</source>
        <translation>NMEA 0183</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Baudrate:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Schnittstelle:</translation>
    </message>
    <message>
        <source>Pick a port, or type one: a device path, gpsd://HOST[:PORT] or tcp://HOST:PORT, then press Return</source>
        <translation>Wählen Sie eine Schnittstelle oder tippen Sie eine ein: einen Gerätepfad, gpsd://HOST[:PORT] oder tcp://HOST:PORT, dann die Eingabetaste drücken</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
</context>
<context>
    <name>SplashPanel</name>
    <message>
        <source>Helmaro, the navigation application for your receiver, plans routes and shows your position on the map.</source>
        <translation>Helmaro, die Navigationsanwendung für Ihren Empfänger, plant Routen und zeigt Ihre Position auf der Karte.</translation>
    </message>
    <message>
        <source>Start Helmaro</source>
        <translation>Helmaro starten</translation>
    </message>
    <message>
        <source>Learn More...</source>
        <translation>Mehr erfahren...</translation>
    </message>
</context>
<context>
    <name>AlarmCenter</name>
    <message>
        <source>Alarm: </source>
        <translation>Alarm: </translation>
    </message>
</context>
<context>
    <name>FixwatchLayout</name>
    <message>
        <source>Session Report...</source>
        <translation>Sitzungsbericht...</translation>
    </message>
</context>
<context>
    <name>SessionReportDialog</name>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>min %1, median %2, max %3</source>
        <translation>min. %1, Median %2, max. %3</translation>
    </message>
    <message>
        <source>Session Report</source>
        <translation>Sitzungsbericht</translation>
    </message>
    <message>
        <source>Session report</source>
        <translation>Sitzungsbericht</translation>
    </message>
    <message>
        <source>The figures of the session since fixwatch started, then the same as JSON</source>
        <translation>Die Werte der Sitzung seit dem Start von fixwatch, danach dieselben als JSON</translation>
    </message>
    <message>
        <source>Receiver time covered: %1 s</source>
        <translation>Abgedeckte Empfängerzeit: %1 s</translation>
    </message>
    <message>
        <source>Time to first 3D fix: %1</source>
        <translation>Zeit bis zum ersten 3D-Fix: %1</translation>
    </message>
    <message>
        <source>Availability (seconds with a fix): %1</source>
        <translation>Verfügbarkeit (Sekunden mit Fix): %1</translation>
    </message>
    <message>
        <source>Epochs of quality %1: %2 %</source>
        <translation>Epochen der Qualität %1: %2 %</translation>
    </message>
    <message>
        <source>Mean signal %1: %2 dB-Hz</source>
        <translation>Mittleres Signal %1: %2 dB-Hz</translation>
    </message>
    <message>
        <source>CEP50: %1</source>
        <translation>CEP50: %1</translation>
    </message>
    <message>
        <source>CEP95: %1</source>
        <translation>CEP95: %1</translation>
    </message>
    <message>
        <source>HDOP: %1</source>
        <translation>HDOP: %1</translation>
    </message>
    <message>
        <source>Satellites used: %1</source>
        <translation>Genutzte Satelliten: %1</translation>
    </message>
    <message>
        <source>Gaps of more than 5 s: %1</source>
        <translation>Lücken über 5 s: %1</translation>
    </message>
    <message>
        <source>  %1 s long, %2 s after the start</source>
        <translation>  %1 s lang, %2 s nach dem Beginn</translation>
    </message>
</context>
</TS>
