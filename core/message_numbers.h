// The messages of the catalogue that the program's code names: warnings posted by the
// emulation, the boxes' captions and questions, the windows' titles. Texts of dialog
// templates and menus are data tables and keep their numbers there.
#pragma once

// Title bar and boxes.
inline constexpr int kTitleMessage = 0;  // " ZELMORAND %s - ..." with the version text
inline constexpr int kAboutCaption = 1;
inline constexpr int kLicenceTitle = 5;
inline constexpr int kHelpCaption = 8;
inline constexpr int kWarningCaption = 10;
inline constexpr int kFatalCaption = 11;
inline constexpr int kConfirmationCaption = 12;

// The line under every warning.
inline constexpr int kWarningHint = 16;

// Questions.
inline constexpr int kRebootQuestionMessage = 15;  // a new RAM or BASIC cold-starts
inline constexpr int kCopyQuestion = 26;           // the debugger's copy to the clipboard
inline constexpr int kCreateFileMessage = 27;      // a name that does not exist yet

// Failures.
inline constexpr int kFrameBitmapMessage = 24;
inline constexpr int kTapeOpenErrorMessage = 28;
inline constexpr int kIllegalOpcodeMessage = 35;
inline constexpr int kTapeEndMessage = 40;
inline constexpr int kTapeProtectedMessage = 42;
inline constexpr int kClipboardErrorMessage = 145;

// Start-up: the settings file's BASIC setting maps no firmware ("%s" is the setting).
inline constexpr int kNoFirmwareMessage = 29;

// Window captions.
inline constexpr int kSettingsCaption = 80;
inline constexpr int kSimulationCaption = 120;
inline constexpr int kTapeCaption = 140;
inline constexpr int kDebuggerCaption = 150;

// Screenshots.
inline constexpr int kScreenshotSavedMessage = 132;
inline constexpr int kScreenshotLimitMessage = 133;
inline constexpr int kScreenshotErrorMessage = 134;

// The transcript (File menu): its item, the box after it stops, and why it could not
// start or be written.
inline constexpr int kTranscriptMenuMessage = 90;
inline constexpr int kTranscriptSavedMessage = 91;
inline constexpr int kTranscriptErrorMessage = 92;
inline constexpr int kTranscriptNamesAnInputMessage = 93;
inline constexpr int kTranscriptCannotWriteMessage = 94;
// The desktop user's comforts: keyboard mode, paste and copy, warp, dropped files, the
// keyboard simulation's progress and the command line.
inline constexpr int kKeyboardGroupMessage = 84;  // the settings window's group
inline constexpr int kByCharacterMessage = 85;    // its two choices
inline constexpr int kByPositionMessage = 86;
inline constexpr int kPasteMenuMessage = 100;  // File menu items
inline constexpr int kCopyScreenMenuMessage = 101;
inline constexpr int kWarpMenuMessage = 102;
inline constexpr int kWarpStatusMessage = 103;     // the status bar's fourth part
inline constexpr int kUnusableFileMessage = 104;   // a dropped file of another kind
inline constexpr int kTypedProgressMessage = 105;  // "%s" is "done / total"
inline constexpr int kStopTypingMessage = 106;     // the simulation window's Stop
inline constexpr int kTypingAbandonedMessage = 107;
inline constexpr int kCommandLineCaption = 108;  // the box for bad options
// Machine states, rewind and the debugger's reverse steps.
inline constexpr int kSaveStateItemMessage = 7;     // File menu: save a state...
inline constexpr int kLoadStateItemMessage = 9;     // File menu: load a state...
inline constexpr int kQuickSaveItemMessage = 13;    // File menu: quick save, F2
inline constexpr int kQuickLoadItemMessage = 14;    // File menu: quick load, F3
inline constexpr int kRewindItemMessage = 17;       // File menu: back 5 s, F4
inline constexpr int kStateSavedMessage = 18;       // caption of the box naming the state file
inline constexpr int kStateUnreadableMessage = 19;  // the file cannot be read
inline constexpr int kStateForeignMessage = 20;     // not a state file
inline constexpr int kStateDamagedMessage = 21;     // truncated or altered
inline constexpr int kStateVersionMessage = 25;     // another format version ("%s")
inline constexpr int kStateFirmwareQuestion = 41;   // made with other firmware: load it?
inline constexpr int kStateWriteErrorMessage = 43;  // caption: the state could not be written
inline constexpr int kNoQuickSaveMessage = 44;      // no numbered state in the folder
inline constexpr int kQuickSaveLimitMessage = 45;   // all 99 numbered states taken
inline constexpr int kStepBackLabel = 46;           // debugger button
inline constexpr int kRunBackLabel = 47;            // debugger button
// The debugger window's runs, pages, memory tools, symbols and trace.
inline constexpr int kDebuggerSaveMessage = 60;           // "Save..." (a memory range)
inline constexpr int kDebuggerNotFoundMessage = 62;       // a search found nothing
inline constexpr int kDebuggerSymbolsPage = 64;           // the symbols and trace page
inline constexpr int kDebuggerLoadSymbolsMessage = 65;    // load a map file
inline constexpr int kDebuggerForgetSymbolsMessage = 67;  // forget the map files
inline constexpr int kDebuggerTraceMessage = 68;          // start a trace into a file
inline constexpr int kDebuggerFileProblemMessage = 69;    // "... the file %s" and why
inline constexpr int kDebuggerGoToMessage = 74;           // show the PC list from an address
inline constexpr int kDebuggerBadEntryMessage = 75;       // "... : %s", what was not understood
inline constexpr int kDebuggerGoMessage = 135;
inline constexpr int kDebuggerStepOutMessage = 136;
inline constexpr int kDebuggerRunToCursorMessage = 137;
inline constexpr int kDebuggerRunningMessage = 138;
inline constexpr int kDebuggerStoppedMessage = 139;     // "... %s": where
inline constexpr int kDebuggerBreakpointMessage = 141;  // "... %s": which
inline constexpr int kDebuggerBreakpointsPage = 144;
inline constexpr int kDebuggerAddMessage = 146;
inline constexpr int kDebuggerRemoveMessage = 147;
inline constexpr int kDebuggerEnableMessage = 148;     // enable or disable
inline constexpr int kDebuggerConditionMessage = 149;  // the condition's label
inline constexpr int kDebuggerStopHitMessage = 154;    // the hit count's label
inline constexpr int kDebuggerHistoryPage = 170;
inline constexpr int kDebuggerStackPage = 171;
inline constexpr int kDebuggerMemoryPage = 172;
inline constexpr int kDebuggerBytesMessage = 175;
inline constexpr int kDebuggerEndMessage = 176;
inline constexpr int kDebuggerSearchMessage = 177;
inline constexpr int kDebuggerWriteBytesMessage = 178;
inline constexpr int kDebuggerFillMessage = 179;
// Texts of the template reused by the newer controls.
inline constexpr int kDebuggerStopMessage = 160;
inline constexpr int kDebuggerStepMessage = 163;
inline constexpr int kDebuggerStepOverMessage = 164;
inline constexpr int kDebuggerAddressMessage = 166;
