// The debugger window's controls by number: those of the window's template, and those
// that the template has no number for (from 960 on, and 900-909), which the window adds
// beside them. Each control is named "id<number>", the name by which the tests find it.
#pragma once

enum DebuggerControl {
    // The template.
    kIdRegisterGroup = 910,
    kIdX = 911,
    kIdSp = 913,
    kIdPc = 915,
    kIdA = 916,
    kIdB = 917,
    kIdCc = 919,
    kIdConfirmRegisters = 920,
    kIdCancelRegisters = 921,
    kIdFlags = 922,
    kIdIoGroup = 925,
    kIdIoList = 926,
    kIdPcGroup = 927,
    kIdPcList = 928,
    kIdExecGroup = 930,
    kIdBreakTypeLabel = 931,
    kIdBreakAddress = 932,
    kIdBreakExec = 933,
    kIdBreakRead = 934,
    kIdBreakWrite = 935,
    kIdGo = 936,
    kIdNextStep = 937,
    kIdStepOver = 938,
    kIdAtLabel = 939,
    kIdMemoryGroup = 940,
    kIdMemoryDisassembly = 941,
    kIdMemoryDump = 942,
    kIdAddressLabel = 943,
    kIdDumpAddress = 944,
    kIdValueLabel = 945,
    kIdPatchValue = 946,
    kIdRefresh = 947,
    kIdModify = 948,
    kIdLoadBinary = 952,
    kIdHint = 953,
    kIdExec = 958,
    kIdStop = 959,

    // The PC list's "go to" under it.
    kIdGoToAddress = 900,
    kIdGoTo = 901,

    // The run group: the state of the run, its counts and the run buttons. Later
    // buttons take the numbers after kIdRunToCursor.
    kIdRunGroup = 960,
    kIdRunState = 961,
    kIdRunCounts = 962,
    kIdRunGo = 963,
    kIdRunStop = 964,
    kIdRunStep = 965,
    kIdRunStepOver = 966,
    kIdRunStepOut = 967,
    kIdRunToCursor = 968,
    kIdStepBack = 969,  // the machine before its last instruction (Ctrl+F11)
    kIdRunBack = 970,   // back to the previous breakpoint (Ctrl+Shift+F5)

    // The pages beside the template's areas.
    kIdPages = 971,
    // Breakpoints and watchpoints.
    kIdBreakpointList = 972,
    kIdBreakpointAddress = 973,
    kIdBreakpointAddressLabel = 974,
    kIdBreakpointExec = 975,
    kIdBreakpointRead = 976,
    kIdBreakpointWrite = 977,
    kIdBreakpointAccess = 978,
    kIdConditionLabel = 979,
    kIdCondition = 980,
    kIdStopHitLabel = 981,
    kIdStopHit = 982,
    kIdAddBreakpoint = 983,
    kIdRemoveBreakpoint = 984,
    kIdToggleBreakpoint = 985,
    // History and stack.
    kIdHistoryList = 986,
    kIdStackList = 987,
    // Memory tools (from the dump address box).
    kIdBytesLabel = 988,
    kIdBytes = 989,
    kIdEndLabel = 990,
    kIdEnd = 991,
    kIdSearch = 992,
    kIdWriteBytes = 993,
    kIdFill = 994,
    kIdSaveRange = 995,
    kIdMemoryResult = 996,
    // Symbols and trace.
    kIdLoadSymbols = 997,
    kIdForgetSymbols = 998,
    kIdSymbolFiles = 999,
    kIdTrace = 902,
    kIdTraceState = 903,
};
