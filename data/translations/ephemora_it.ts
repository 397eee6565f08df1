<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Ephemora is still running</source>
        <translation>Ephemora è ancora in esecuzione</translation>
    </message>
    <message>
        <source>Your countdowns go on. Launch Ephemora again to open it; Quit is in its menu.</source>
        <translation>I conti alla rovescia continuano. Avvia di nuovo Ephemora per aprirlo; Esci è nel suo menu.</translation>
    </message>
</context>
<context>
    <name>AutoCleanFolderRow</name>
    <message>
        <source>Folder not set</source>
        <translation>Cartella non impostata</translation>
    </message>
    <message>
        <source>Include existing files</source>
        <translation>Includi file già presenti</translation>
    </message>
    <message>
        <source>Apply file type rules</source>
        <translation>Applica regole per tipo file</translation>
    </message>
    <message>
        <source>Remove folder</source>
        <translation>Rimuovi cartella</translation>
    </message>
    <message>
        <source>New files here: their file type rule, else %1 (the default expiry)</source>
        <translation>Nuovi file qui: la loro regola per tipo file, altrimenti %1 (la scadenza predefinita)</translation>
    </message>
    <message>
        <source>New files here: %1</source>
        <translation>Nuovi file qui: %1</translation>
    </message>
</context>
<context>
    <name>AutoCleanFoldersEditor</name>
    <message>
        <source>Add folder</source>
        <translation>Aggiungi cartella</translation>
    </message>
    <message>
        <source>New files in these folders are put on a countdown by themselves.</source>
        <translation>I nuovi file in queste cartelle entrano da soli in un conto alla rovescia.</translation>
    </message>
</context>
<context>
    <name>CommandClient</name>
    <message>
        <source>ephemora: the running Ephemora did not answer: %1</source>
        <translation>ephemora: l&apos;Ephemora in esecuzione non ha risposto: %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ephemora: “%1” was not added: %2</source>
        <translation>ephemora: «%1» non è stato aggiunto: %2</translation>
    </message>
    <message>
        <source>it is not a local file</source>
        <translation>non è un file locale</translation>
    </message>
    <message>
        <source>it is a link to nothing</source>
        <translation>è un collegamento che non porta a nulla</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>file o cartella inesistente</translation>
    </message>
    <message>
        <source>it is Ephemora&apos;s own data</source>
        <translation>sono i dati di Ephemora stessa</translation>
    </message>
    <message>
        <source>ephemora: an empty argument is not a path</source>
        <translation>ephemora: un argomento vuoto non è un percorso</translation>
    </message>
    <message>
        <source>ephemora: “%1” is not valid UTF-8</source>
        <translation>ephemora: «%1» non è UTF-8 valido</translation>
    </message>
    <message>
        <source>ephemora: “%1” is not a local file</source>
        <translation>ephemora: «%1» non è un file locale</translation>
    </message>
</context>
<context>
    <name>CommandLineOptions</name>
    <message>
        <source>ephemora: %1</source>
        <translation>ephemora: %1</translation>
    </message>
    <message>
        <source>Try “ephemora --help” for the options.</source>
        <translation>Prova «ephemora --help» per le opzioni.</translation>
    </message>
    <message>
        <source>“%1” is not within one minute and a year</source>
        <translation>«%1» non è compreso tra un minuto e un anno</translation>
    </message>
    <message>
        <source>“%1” is not a duration: write it as 45m, 2h, 3d, 1w or 1d12h</source>
        <translation>«%1» non è una durata: scrivila come 45m, 2h, 3d, 1w o 1d12h</translation>
    </message>
    <message>
        <source>choose one of %1, not several</source>
        <translation>scegli una sola opzione tra %1</translation>
    </message>
    <message>
        <source>--for goes with --add only</source>
        <translation>--for si usa solo con --add</translation>
    </message>
    <message>
        <source>--json goes with --list, --recovery or --status only</source>
        <translation>--json si usa solo con --list, --recovery o --status</translation>
    </message>
    <message>
        <source>%1 needs at least one PATH</source>
        <translation>%1 richiede almeno un PERCORSO</translation>
    </message>
    <message>
        <source>%1 takes no PATH: “%2”</source>
        <translation>%1 non accetta PERCORSI: «%2»</translation>
    </message>
</context>
<context>
    <name>CommandLineOutput</name>
    <message>
        <source>due</source>
        <translation>scaduto</translation>
    </message>
    <message>
        <source>Nothing is on a countdown.</source>
        <translation>Nessun elemento in conto alla rovescia.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>sì</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NOME</translation>
    </message>
    <message>
        <source>TIME LEFT</source>
        <translation>TEMPO RIMASTO</translation>
    </message>
    <message>
        <source>EXPIRES</source>
        <translation>SCADENZA</translation>
    </message>
    <message>
        <source>LOCKED</source>
        <translation>BLOCCATO</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PERCORSO</translation>
    </message>
    <message>
        <source>The Recovery folder is empty.</source>
        <translation>La cartella Recupero è vuota.</translation>
    </message>
    <message>
        <source>DELETED</source>
        <translation>ELIMINATO</translation>
    </message>
    <message>
        <source>PURGED IN</source>
        <translation>CANCELLATO TRA</translation>
    </message>
    <message>
        <source>FROM</source>
        <translation>DA</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nessuna</translation>
    </message>
    <message>
        <source>%1 in %2 (%3)</source>
        <translation>%1 tra %2 (%3)</translation>
    </message>
    <message>
        <source>Ephemora:</source>
        <translation>Ephemora:</translation>
    </message>
    <message>
        <source>Countdowns:</source>
        <translation>Conti alla rovescia:</translation>
    </message>
    <message>
        <source>Items:</source>
        <translation>Elementi:</translation>
    </message>
    <message>
        <source>Locked:</source>
        <translation>Bloccati:</translation>
    </message>
    <message>
        <source>Failing:</source>
        <translation>Non eliminabili:</translation>
    </message>
    <message>
        <source>In Recovery:</source>
        <translation>In Recupero:</translation>
    </message>
    <message>
        <source>Next expiry:</source>
        <translation>Prossima scadenza:</translation>
    </message>
    <message>
        <source>Data folder:</source>
        <translation>Cartella dati:</translation>
    </message>
    <message>
        <source>ephemora: “%1” is not an absolute path Ephemora can use</source>
        <translation>ephemora: «%1» non è un percorso assoluto utilizzabile da Ephemora</translation>
    </message>
    <message>
        <source>ephemora: a lifespan is from one minute to a year</source>
        <translation>ephemora: una durata va da un minuto a un anno</translation>
    </message>
    <message>
        <source>ephemora: “%1” is Ephemora&apos;s own data</source>
        <translation>ephemora: «%1» sono i dati di Ephemora stessa</translation>
    </message>
    <message>
        <source>ephemora: “%1” is not on the list</source>
        <translation>ephemora: «%1» non è nella lista</translation>
    </message>
    <message>
        <source>ephemora: “%1” is not in the Recovery folder</source>
        <translation>ephemora: «%1» non è nella cartella Recupero</translation>
    </message>
    <message>
        <source>ephemora: “%1” could not be deleted: %2</source>
        <translation>ephemora: impossibile eliminare «%1»: %2</translation>
    </message>
    <message>
        <source>ephemora: “%1” could not be restored: %2</source>
        <translation>ephemora: impossibile ripristinare «%1»: %2</translation>
    </message>
    <message>
        <source>ephemora: nothing was done to “%1”: %2</source>
        <translation>ephemora: nessuna modifica a «%1»: %2</translation>
    </message>
    <message>
        <source>ephemora: the running Ephemora did not answer for “%1”, which may or may not be done: %2</source>
        <translation>ephemora: l’Ephemora in esecuzione non ha risposto per «%1», che può essere stato fatto o no: %2</translation>
    </message>
    <message>
        <source>running</source>
        <comment>the program</comment>
        <translation>in esecuzione</translation>
    </message>
    <message>
        <source>not running</source>
        <comment>the program</comment>
        <translation>non in esecuzione</translation>
    </message>
    <message>
        <source>paused</source>
        <comment>the countdowns</comment>
        <translation>in pausa</translation>
    </message>
    <message>
        <source>ephemora: “%1” is being disposed of now</source>
        <translation>ephemora: «%1» è in corso di eliminazione proprio ora</translation>
    </message>
    <message>
        <source>%1, due since %2</source>
        <translation>%1, scaduto dal %2</translation>
    </message>
    <message>
        <source>not paused</source>
        <comment>the countdowns</comment>
        <translation>non in pausa</translation>
    </message>
</context>
<context>
    <name>CommandRun</name>
    <message>
        <source>ephemora: the changes could not be written to %1; the system log says why</source>
        <translation>ephemora: impossibile scrivere le modifiche in %1; il registro di sistema dice perché</translation>
    </message>
    <message>
        <source>ephemora: the running Ephemora (process %1) is busy and did not answer; nothing was done, try again</source>
        <translation>ephemora: l’Ephemora in esecuzione (processo %1) è occupato e non ha risposto; nessuna modifica, riprova</translation>
    </message>
</context>
<context>
    <name>ConfirmationView</name>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>DISPLAY and WAYLAND_DISPLAY are not set</source>
        <translation>DISPLAY e WAYLAND_DISPLAY non sono impostate</translation>
    </message>
    <message>
        <source>cannot reach the display (DISPLAY=%1, WAYLAND_DISPLAY=%2)</source>
        <translation>lo schermo non è raggiungibile (DISPLAY=%1, WAYLAND_DISPLAY=%2)</translation>
    </message>
</context>
<context>
    <name>EphemoraPanelView</name>
    <message>
        <source>Files…</source>
        <translation>File…</translation>
    </message>
    <message>
        <source>Folder…</source>
        <translation>Cartella…</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Aggiungi file</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Aggiungi cartella</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message numerus="yes">
        <source>%n items present</source>
        <comment>the list&apos;s header</comment>
        <translation>
            <numerusform>%n elemento presente</numerusform>
            <numerusform>%n elementi presenti</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · paused</source>
        <comment>the list&apos;s header while countdowns are paused</comment>
        <translation>%1 · in pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Riprendi</translation>
    </message>
    <message>
        <source>Resume countdowns</source>
        <translation>Riprendi i conti alla rovescia</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n could not be removed</source>
        <comment>the list&apos;s header</comment>
        <translation>
            <numerusform>%1 · %n non rimosso</numerusform>
            <numerusform>%1 · %n non rimossi</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileRowView</name>
    <message>
        <source>locked</source>
        <translation>bloccato</translation>
    </message>
    <message>
        <source>%1 left</source>
        <comment>the time left, such as 2h 5min</comment>
        <translation>%1 rimanenti</translation>
    </message>
    <message>
        <source>Change timer</source>
        <translation>Cambia scadenza</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Sblocca</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Blocca</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation>Rimuovi dalla lista</translation>
    </message>
    <message>
        <source>Delete now</source>
        <translation>Elimina ora</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Apri file</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostra nel file manager</translation>
    </message>
    <message>
        <source>Copy folder path</source>
        <translation>Copia percorso cartella</translation>
    </message>
    <message>
        <source>Copy file path</source>
        <translation>Copia percorso file</translation>
    </message>
    <message>
        <source>Copy containing folder path</source>
        <translation>Copia cartella del file</translation>
    </message>
    <message>
        <source>Change timer…</source>
        <translation>Cambia scadenza…</translation>
    </message>
    <message>
        <source>Delete “%1” for good?</source>
        <translation>Eliminare «%1» definitivamente?</translation>
    </message>
    <message>
        <source>The folder and everything in it are deleted at once. Neither the Recovery folder nor the Trash is in use, so this cannot be undone.</source>
        <translation>La cartella e tutto ciò che contiene vengono eliminati subito. Né la cartella Recupero né il Cestino sono in uso, quindi non si potrà annullare.</translation>
    </message>
    <message>
        <source>The file is deleted at once. Neither the Recovery folder nor the Trash is in use, so this cannot be undone.</source>
        <translation>Il file viene eliminato subito. Né la cartella Recupero né il Cestino sono in uso, quindi non si potrà annullare.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Not removed: %1</source>
        <comment>why an item&apos;s file is still there</comment>
        <translation>Non eliminato: %1</translation>
    </message>
    <message>
        <source>Delete locked “%1” now?</source>
        <translation>Eliminare ora «%1», che è bloccato?</translation>
    </message>
    <message>
        <source>It is locked so that its time never runs out. Deleted now, it goes to the Recovery folder.</source>
        <translation>È bloccato perché il suo tempo non scada mai. Eliminato ora, va nella cartella Recupero.</translation>
    </message>
    <message>
        <source>It is locked so that its time never runs out. Deleted now, it goes to the Trash.</source>
        <translation>È bloccato perché il suo tempo non scada mai. Eliminato ora, va nel Cestino.</translation>
    </message>
    <message>
        <source>paused · due %1</source>
        <comment>a clock time, such as 14:35 or Sat 14:35</comment>
        <translation>in pausa · %1</translation>
    </message>
    <message>
        <source>paused · resume +%1</source>
        <comment>it goes this long after the resume: the warning&apos;s lead time, such as 5min</comment>
        <translation>in pausa · ripresa +%1</translation>
    </message>
    <message>
        <source>Locked: its time does not run out</source>
        <translation>Bloccato: il suo tempo non scade</translation>
    </message>
    <message>
        <source>Its time ran out during the pause: it goes %1 after the resume</source>
        <translation>Il suo tempo è scaduto durante la pausa: va via %1 dopo la ripresa</translation>
    </message>
    <message>
        <source>Time is up at %1</source>
        <comment>a clock time, such as 14:35</comment>
        <translation>Il tempo scade alle %1</translation>
    </message>
    <message>
        <source>Time is up on %1 at %2</source>
        <comment>a day of the week, such as Saturday, and a clock time</comment>
        <translation>Il tempo scade %1 alle %2</translation>
    </message>
    <message>
        <source>Time is up on %1 at %2</source>
        <comment>a date and a clock time</comment>
        <translation>Il tempo scade il %1 alle %2</translation>
    </message>
    <message>
        <source>%1: rule for %2</source>
        <comment>a lifespan, such as 30d, and the rule&apos;s extensions</comment>
        <translation>%1: regola per %2</translation>
    </message>
</context>
<context>
    <name>FileTypeRuleRow</name>
    <message>
        <source>New rule</source>
        <translation>Nuova regola</translation>
    </message>
    <message>
        <source>Extensions, e.g. .pdf,.png</source>
        <translation>Estensioni, esempio .pdf,.png</translation>
    </message>
    <message>
        <source>Remove rule</source>
        <translation>Rimuovi regola</translation>
    </message>
</context>
<context>
    <name>FileTypeRulesEditor</name>
    <message>
        <source>Add rule</source>
        <translation>Aggiungi regola</translation>
    </message>
    <message>
        <source>Files with one of these extensions get its lifespan instead of the default expiry.</source>
        <translation>I file con una di queste estensioni ricevono la sua durata invece della scadenza predefinita.</translation>
    </message>
</context>
<context>
    <name>GeneralPreferencesPage</name>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Keep panel open until I click the icon again</source>
        <translation>Tieni aperto il pannello finché non clicco l&apos;icona</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Scuro</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Chiaro</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Avvia all&apos;accesso</translation>
    </message>
    <message>
        <source>Add to file manager</source>
        <translation>Aggiungi al file manager</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifiche</translation>
    </message>
    <message>
        <source>Notify before expiry</source>
        <translation>Avvisa prima della scadenza</translation>
    </message>
    <message>
        <source>%1: a file of yours has that name; it was left as it is.</source>
        <translation>%1: un tuo file ha già quel nome; è stato lasciato com&apos;è.</translation>
    </message>
    <message>
        <source>%1: your custom actions file could not be read safely, so nothing was written.</source>
        <translation>%1: il file delle tue azioni personalizzate non si può leggere in modo sicuro, quindi non è stato scritto nulla.</translation>
    </message>
    <message>
        <source>%1: the actions are not installed with this copy of Ephemora.</source>
        <translation>%1: le azioni non sono installate con questa copia di Ephemora.</translation>
    </message>
    <message>
        <source>%1: could not be written.</source>
        <translation>%1: impossibile scrivere.</translation>
    </message>
    <message>
        <source>Items whose time is up are moved to Ephemora&apos;s Recovery folder, where the panel can restore them; after the time set here they are deleted for good.</source>
        <translation>Gli elementi il cui tempo è scaduto vengono spostati nella cartella Recupero di Ephemora, da cui il pannello può ripristinarli; dopo il tempo impostato qui vengono eliminati definitivamente.</translation>
    </message>
    <message>
        <source>Items whose time is up are moved to the desktop&apos;s Trash; restore them from there with your file manager.</source>
        <translation>Gli elementi il cui tempo è scaduto vengono spostati nel Cestino del desktop; ripristinali da lì con il file manager.</translation>
    </message>
    <message>
        <source>Items whose time is up are deleted for good at once: nothing can bring them back.</source>
        <translation>Gli elementi il cui tempo è scaduto vengono eliminati definitivamente, subito: niente può riportarli indietro.</translation>
    </message>
    <message>
        <source>When time is up</source>
        <translation>Allo scadere del tempo</translation>
    </message>
    <message>
        <source>Move to the Recovery folder</source>
        <translation>Sposta nella cartella Recupero</translation>
    </message>
    <message>
        <source>Move to the Trash</source>
        <translation>Sposta nel Cestino</translation>
    </message>
    <message>
        <source>Delete for good</source>
        <translation>Elimina definitivamente</translation>
    </message>
    <message>
        <source>Add an “Add to Ephemora” action to the file managers</source>
        <translation>Aggiungi l&apos;azione «Add to Ephemora» ai file manager</translation>
    </message>
    <message>
        <source>Already there: %1.</source>
        <translation>Già presente: %1.</translation>
    </message>
    <message>
        <source>Added to %1.</source>
        <translation>Aggiunta a %1.</translation>
    </message>
    <message>
        <source>Quit Thunar (thunar -q) and open it again to see its action.</source>
        <translation>Chiudi Thunar (thunar -q) e riaprilo per vedere l&apos;azione.</translation>
    </message>
</context>
<context>
    <name>HotKeyHint</name>
    <message>
        <source>No service of this desktop can take the hot key Super+Shift+Y. To add the file manager&apos;s selection with a key, bind this command as a custom shortcut in the desktop&apos;s keyboard settings:</source>
        <translation>Nessun servizio di questo desktop può prendere il tasto rapido Super+Maiusc+Y. Per aggiungere la selezione del file manager con un tasto, assegna questo comando a una scorciatoia personalizzata nelle impostazioni della tastiera del desktop:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
</context>
<context>
    <name>ItemListView</name>
    <message>
        <source>Items on a countdown</source>
        <translation>Elementi in conto alla rovescia</translation>
    </message>
</context>
<context>
    <name>ItemTimeView</name>
    <message>
        <source>File timer</source>
        <translation>Scadenza file</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
</context>
<context>
    <name>Localized</name>
    <message>
        <source>Open Ephemora</source>
        <translation>Apri Ephemora</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Add File Manager Selection</source>
        <translation>Aggiungi la selezione del file manager</translation>
    </message>
    <message>
        <source>Open data folder</source>
        <translation>Apri cartella dati</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Ephemora alert</source>
        <translation>Avviso Ephemora</translation>
    </message>
    <message>
        <source>%@ will self-destruct in %d minutes.</source>
        <translation>%@ verrà eliminato tra %d minuti.</translation>
    </message>
    <message>
        <source>Drop files or folders here, or click to select</source>
        <translation>Trascina file o cartelle qui, o clicca per selezionare</translation>
    </message>
    <message>
        <source>Default expiry</source>
        <translation>Scadenza predefinita</translation>
    </message>
    <message>
        <source>items present</source>
        <translation>elementi presenti</translation>
    </message>
    <message>
        <source>item present</source>
        <translation>elemento presente</translation>
    </message>
    <message>
        <source>Nothing here. Add a file or folder to start a countdown.</source>
        <translation>Niente qui. Aggiungi un file o una cartella per avviare un conto alla rovescia.</translation>
    </message>
    <message>
        <source>Pause all countdowns</source>
        <translation>Metti in pausa tutti i conti alla rovescia</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Recupero</translation>
    </message>
    <message>
        <source>Use recovery window before final cleanup</source>
        <translation>Usa finestra di recupero prima dell’eliminazione</translation>
    </message>
    <message>
        <source>Recovery retention</source>
        <translation>Conservazione recupero</translation>
    </message>
    <message>
        <source>File type rules</source>
        <translation>Regole per tipo file</translation>
    </message>
    <message>
        <source>Auto-clean folders</source>
        <translation>Pulizia automatica cartelle</translation>
    </message>
    <message>
        <source>d</source>
        <translation>g</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Giorni</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Ore</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuti</translation>
    </message>
    <message>
        <source>Ephemora&apos;s own data folder cannot be put on a countdown.</source>
        <translation>La cartella dei dati di Ephemora non può avere una scadenza.</translation>
    </message>
    <message numerus="yes">
        <source>%@ will self-destruct in %n minutes.</source>
        <comment>expiry warning, %@ is the name</comment>
        <translation>
            <numerusform>%@ verrà eliminato tra %n minuto.</numerusform>
            <numerusform>%@ verrà eliminato tra %n minuti.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> and %n more.</source>
        <comment>grouped expiry warning, after the names</comment>
        <translation>
            <numerusform> e un altro.</numerusform>
            <numerusform> e altri %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to keep it.</source>
        <translation>Fai clic per conservarlo.</translation>
    </message>
    <message>
        <source>Click to open Ephemora.</source>
        <translation>Fai clic per aprire Ephemora.</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conserva</translation>
    </message>
    <message>
        <source>Keep all</source>
        <translation>Conserva tutti</translation>
    </message>
    <message>
        <source>No files or folders to add: select or copy them in the file manager first.</source>
        <translation>Nessun file o cartella da aggiungere: prima selezionali o copiali nel file manager.</translation>
    </message>
    <message>
        <source>Click this window to add the files you copied.</source>
        <translation>Fai clic su questa finestra per aggiungere i file copiati.</translation>
    </message>
    <message>
        <source>The copied files were not added: this window did not get the focus in time. Try again.</source>
        <translation>I file copiati non sono stati aggiunti: questa finestra non è stata attivata in tempo. Riprova.</translation>
    </message>
    <message numerus="yes">
        <source> the first at %1 (in %n minutes): </source>
        <comment>grouped expiry warning, after the previous text; %1 is the clock time</comment>
        <translation>
            <numerusform> il primo alle %1 (tra %n minuto): </numerusform>
            <numerusform> il primo alle %1 (tra %n minuti): </numerusform>
        </translation>
    </message>
    <message>
        <source>Middle-click to keep it.</source>
        <translation>Fai clic con il tasto centrale per conservarlo.</translation>
    </message>
    <message>
        <source>Keep stops its countdown; Snooze gives it an hour more.</source>
        <translation>Conserva ferma il conto alla rovescia; Rimanda gli dà un’ora in più.</translation>
    </message>
    <message>
        <source>Open Ephemora to keep it.</source>
        <translation>Apri Ephemora per conservarlo.</translation>
    </message>
    <message>
        <source>Middle-click to open Ephemora.</source>
        <translation>Fai clic con il tasto centrale per aprire Ephemora.</translation>
    </message>
    <message>
        <source>Keep all stops their countdowns.</source>
        <translation>Conserva tutti ferma i loro conti alla rovescia.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Snooze</source>
        <translation>Rimanda</translation>
    </message>
    <message numerus="yes">
        <source>%1 goes to the Recovery folder at %2 (in %n minutes).</source>
        <comment>expiry warning, %1 is the name, %2 the clock time</comment>
        <translation>
            <numerusform>%1 va nella cartella Recupero alle %2 (tra %n minuto).</numerusform>
            <numerusform>%1 va nella cartella Recupero alle %2 (tra %n minuti).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 goes to the Trash at %2 (in %n minutes).</source>
        <comment>expiry warning, %1 is the name, %2 the clock time</comment>
        <translation>
            <numerusform>%1 va nel Cestino alle %2 (tra %n minuto).</numerusform>
            <numerusform>%1 va nel Cestino alle %2 (tra %n minuti).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items go to the Recovery folder,</source>
        <comment>grouped expiry warning, before the next text</comment>
        <translation>
            <numerusform>%n elemento va nella cartella Recupero,</numerusform>
            <numerusform>%n elementi vanno nella cartella Recupero,</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items go to the Trash,</source>
        <comment>grouped expiry warning, before the next text</comment>
        <translation>
            <numerusform>%n elemento va nel Cestino,</numerusform>
            <numerusform>%n elementi vanno nel Cestino,</numerusform>
        </translation>
    </message>
    <message>
        <source>You declined the hot key Super+Shift+Y when the desktop asked. To add the file manager&apos;s selection with a key, bind this command as a custom shortcut in the desktop&apos;s keyboard settings:</source>
        <translation>Hai rifiutato il tasto rapido Super+Maiusc+Y quando il desktop te l&apos;ha chiesto. Per aggiungere la selezione del file manager con un tasto, assegna questo comando a una scorciatoia personalizzata nelle impostazioni della tastiera del desktop:</translation>
    </message>
    <message>
        <source>The desktop did not confirm the hot key Super+Shift+Y. To add the file manager&apos;s selection with a key, bind this command as a custom shortcut in the desktop&apos;s keyboard settings:</source>
        <translation>Il desktop non ha confermato il tasto rapido Super+Maiusc+Y. Per aggiungere la selezione del file manager con un tasto, assegna questo comando a una scorciatoia personalizzata nelle impostazioni della tastiera del desktop:</translation>
    </message>
    <message>
        <source>“%1” is being disposed of now: too late to change it.</source>
        <translation>«%1» è in corso di eliminazione: troppo tardi per modificarlo.</translation>
    </message>
    <message>
        <source>The desktop refused the hot key Super+Shift+Y, or its dialog was cancelled. To add the file manager&apos;s selection with a key, bind this command as a custom shortcut in the desktop&apos;s keyboard settings:</source>
        <translation>Il desktop ha rifiutato il tasto rapido Super+Maiusc+Y, o la sua finestra di conferma è stata annullata. Per aggiungere la selezione del file manager con un tasto, assegna questo comando a una scorciatoia personalizzata nelle impostazioni della tastiera del desktop:</translation>
    </message>
    <message>
        <source>Click Ephemora&apos;s window to add the files you copied. It may be behind other windows.</source>
        <translation>Fai clic sulla finestra di Ephemora per aggiungere i file copiati. Potrebbe trovarsi dietro altre finestre.</translation>
    </message>
    <message numerus="yes">
        <source>%1 will be deleted for good at %2 (in %n minutes).</source>
        <comment>expiry warning, %1 is the name, %2 the clock time</comment>
        <translation>
            <numerusform>%1 sarà eliminato definitivamente alle %2 (tra %n minuto).</numerusform>
            <numerusform>%1 sarà eliminato definitivamente alle %2 (tra %n minuti).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items will be deleted for good,</source>
        <comment>grouped expiry warning, before the next text</comment>
        <translation>
            <numerusform>%n elemento sarà eliminato definitivamente,</numerusform>
            <numerusform>%n elementi saranno eliminati definitivamente,</numerusform>
        </translation>
    </message>
    <message>
        <source>no permission</source>
        <translation>permesso negato</translation>
    </message>
    <message>
        <source>read-only disk</source>
        <translation>disco di sola lettura</translation>
    </message>
    <message>
        <source>a link on its path</source>
        <translation>un collegamento nel percorso</translation>
    </message>
    <message>
        <source>name too long</source>
        <translation>nome troppo lungo</translation>
    </message>
    <message>
        <source>disk full</source>
        <translation>disco pieno</translation>
    </message>
    <message>
        <source>a disk mounted inside</source>
        <translation>un disco montato dentro</translation>
    </message>
    <message>
        <source>changed meanwhile</source>
        <translation>cambiato nel frattempo</translation>
    </message>
    <message>
        <source>a special file inside</source>
        <translation>un file speciale dentro</translation>
    </message>
    <message>
        <source>Ephemora could not remove a file</source>
        <translation>Ephemora non ha potuto eliminare un file</translation>
    </message>
    <message>
        <source>%1 could not go to the Recovery folder: %2. It stays on the list, and Ephemora tries again every minute.</source>
        <translation>Non è stato possibile spostare %1 nella cartella Recupero: %2. Resta nella lista ed Ephemora riprova ogni minuto.</translation>
    </message>
    <message>
        <source>%1 could not go to the Trash: %2. It stays on the list, and Ephemora tries again every minute.</source>
        <translation>Non è stato possibile spostare %1 nel Cestino: %2. Resta nella lista ed Ephemora riprova ogni minuto.</translation>
    </message>
    <message>
        <source>%1 could not be deleted: %2. It stays on the list, and Ephemora tries again every minute.</source>
        <translation>Non è stato possibile eliminare %1: %2. Resta nella lista ed Ephemora riprova ogni minuto.</translation>
    </message>
    <message>
        <source>“%1” is on the list, but Ephemora cannot remove it when its time is up: %2.</source>
        <translation>«%1» è nella lista, ma Ephemora non potrà eliminarlo alla scadenza: %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n items are on the list, but Ephemora cannot remove them when their time is up: %1.</source>
        <translation>
            <numerusform>%n elemento è nella lista, ma Ephemora non potrà eliminarlo alla scadenza: %1.</numerusform>
            <numerusform>%n elementi sono nella lista, ma Ephemora non potrà eliminarli alla scadenza: %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot be removed when time is up</source>
        <translation>Non eliminabile alla scadenza</translation>
    </message>
</context>
<context>
    <name>PanelController</name>
    <message>
        <source>Ephemora Preferences</source>
        <translation>Preferenze di Ephemora</translation>
    </message>
</context>
<context>
    <name>PreferencesView</name>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Cartelle</translation>
    </message>
</context>
<context>
    <name>RecoveryListView</name>
    <message>
        <source>Items in Recovery</source>
        <translation>Elementi in Recupero</translation>
    </message>
</context>
<context>
    <name>RecoveryRowView</name>
    <message>
        <source>purged in %1</source>
        <comment>the time until a Recovery record is deleted, such as 5h</comment>
        <translation>eliminato tra %1</translation>
    </message>
    <message>
        <source>Could not delete: %1</source>
        <translation>Impossibile eliminare: %1</translation>
    </message>
    <message>
        <source>Could not restore: %1</source>
        <translation>Impossibile ripristinare: %1</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostra nel file manager</translation>
    </message>
    <message>
        <source>Delete now</source>
        <translation>Elimina ora</translation>
    </message>
    <message>
        <source>Delete now…</source>
        <translation>Elimina ora…</translation>
    </message>
    <message>
        <source>Delete “%1” for good?</source>
        <translation>Eliminare «%1» definitivamente?</translation>
    </message>
    <message>
        <source>It leaves the Recovery folder for good: it cannot be restored afterwards.</source>
        <translation>Lascia per sempre la cartella Recupero: poi non si potrà più ripristinare.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <comment>the folder a Recovery record came from, then the purge time</comment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Restore onto the list</source>
        <translation>Ripristina nella lista</translation>
    </message>
    <message>
        <source>Restore with a new countdown of %1</source>
        <translation>Ripristina con un nuovo conto alla rovescia di %1</translation>
    </message>
</context>
<context>
    <name>RecoveryView</name>
    <message numerus="yes">
        <source>%n items</source>
        <comment>the Recovery list&apos;s header</comment>
        <translation>
            <numerusform>%n elemento</numerusform>
            <numerusform>%n elementi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <comment>how long Recovery keeps things</comment>
        <translation>
            <numerusform>%n giorno</numerusform>
            <numerusform>%n giorni</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <comment>how long Recovery keeps things</comment>
        <translation>
            <numerusform>%n ora</numerusform>
            <numerusform>%n ore</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovery is off: items whose time is up now go to the Trash.</source>
        <translation>Il recupero è disattivato: gli elementi scaduti ora vanno nel Cestino.</translation>
    </message>
    <message>
        <source>Recovery is off: items whose time is up are now deleted for good.</source>
        <translation>Il recupero è disattivato: gli elementi scaduti ora vengono eliminati definitivamente.</translation>
    </message>
    <message>
        <source>Kept for %1 after their time is up, then deleted for good.</source>
        <translation>Conservati per %1 dopo la scadenza, poi eliminati definitivamente.</translation>
    </message>
    <message>
        <source>Nothing here. When an item&apos;s time is up, Ephemora keeps it in the Recovery folder for %1, so that you can still restore it.</source>
        <translation>Qui non c&apos;è niente. Quando il tempo di un elemento scade, Ephemora lo conserva nella cartella Recupero per %1, così puoi ancora ripristinarlo.</translation>
    </message>
    <message>
        <source>Empty Recovery?</source>
        <translation>Svuotare Recupero?</translation>
    </message>
    <message>
        <source>Empty Recovery</source>
        <translation>Svuota Recupero</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Restore All</source>
        <translation>Ripristina tutto</translation>
    </message>
    <message>
        <source>Empty Recovery…</source>
        <translation>Svuota Recupero…</translation>
    </message>
    <message>
        <source>Nothing here. The Recovery folder is not in use: when an item&apos;s time is up, it goes to the Trash.</source>
        <translation>Qui non c&apos;è niente. La cartella Recupero non è in uso: quando il tempo di un elemento scade, va nel Cestino.</translation>
    </message>
    <message>
        <source>Nothing here. The Recovery folder is not in use: when an item&apos;s time is up, it is deleted for good.</source>
        <translation>Qui non c&apos;è niente. La cartella Recupero non è in uso: quando il tempo di un elemento scade, viene eliminato definitivamente.</translation>
    </message>
    <message numerus="yes">
        <source>%n items will be deleted for good. This cannot be undone.</source>
        <translation>
            <numerusform>%n elemento verrà eliminato definitivamente. Non si potrà annullare.</numerusform>
            <numerusform>%n elementi verranno eliminati definitivamente. Non si potrà annullare.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” to %2</source>
        <comment>where a restored item went</comment>
        <translation>«%1» in %2</translation>
    </message>
    <message>
        <source>“%1” to %2 as “%3”</source>
        <comment>where a restored item went, beside its place under a new name</comment>
        <translation>«%1» in %2 come «%3»</translation>
    </message>
    <message numerus="yes">
        <source>%1; and %n more</source>
        <comment>restored items</comment>
        <translation>
            <numerusform>%1; e un altro</numerusform>
            <numerusform>%1; e altri %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %1.</source>
        <comment>the list of restored items</comment>
        <translation>
            <numerusform>Ripristinato %1.</numerusform>
            <numerusform>Ripristinati %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Recovery…</source>
        <translation>Recupero…</translation>
    </message>
    <message>
        <source>Resume countdowns</source>
        <translation>Riprendi i conti alla rovescia</translation>
    </message>
    <message>
        <source>Pause countdowns</source>
        <translation>Metti in pausa i conti alla rovescia</translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message>
        <source>Nothing on a countdown</source>
        <translation>Niente in conto alla rovescia</translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <comment>the tray&apos;s tool tip</comment>
        <translation>
            <numerusform>%n elemento</numerusform>
            <numerusform>%n elementi</numerusform>
        </translation>
    </message>
    <message>
        <source> · countdowns paused</source>
        <translation> · conti alla rovescia in pausa</translation>
    </message>
    <message>
        <source> · all locked</source>
        <translation> · tutti bloccati</translation>
    </message>
    <message>
        <source> · next: %1 in %2</source>
        <comment>the name, then a time such as 12min</comment>
        <translation> · prossimo: %1 tra %2</translation>
    </message>
    <message numerus="yes">
        <source> · %n could not be removed</source>
        <comment>items whose file is still there</comment>
        <translation>
            <numerusform> · %n non rimosso</numerusform>
            <numerusform> · %n non rimossi</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UndoBar</name>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>“%1” removed from the list</source>
        <translation>«%1» rimosso dalla lista</translation>
    </message>
    <message>
        <source>“%1” moved to Recovery</source>
        <translation>«%1» spostato in Recupero</translation>
    </message>
    <message>
        <source>“%1” moved to the Trash</source>
        <translation>«%1» spostato nel Cestino</translation>
    </message>
    <message numerus="yes">
        <source>%n items removed</source>
        <comment>some from the list, some deleted</comment>
        <translation>
            <numerusform>%n elemento rimosso</numerusform>
            <numerusform>%n elementi rimossi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items removed from the list</source>
        <translation>
            <numerusform>%n elemento rimosso dalla lista</numerusform>
            <numerusform>%n elementi rimossi dalla lista</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items moved to Recovery</source>
        <translation>
            <numerusform>%n elemento spostato in Recupero</numerusform>
            <numerusform>%n elementi spostati in Recupero</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n items moved to the Trash</source>
        <translation>
            <numerusform>%n elemento spostato nel Cestino</numerusform>
            <numerusform>%n elementi spostati nel Cestino</numerusform>
        </translation>
    </message>
    <message>
        <source>it is no longer there</source>
        <translation>non c&apos;è più</translation>
    </message>
    <message>
        <source>Could not bring back “%1”: %2</source>
        <translation>Impossibile riportare «%1»: %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ephemora: Ephemora is not running and cannot start here: %1.</source>
        <translation>ephemora: Ephemora non è in esecuzione e qui non può avviarsi: %1.</translation>
    </message>
    <message>
        <source>Ephemora could not start</source>
        <translation>Impossibile avviare Ephemora</translation>
    </message>
</context>
</TS>
