* Proteus III monitor, 0xF800-0xFFFF: holds the processor vectors of the
* 8K setting, starts first and enters the 8K BASIC.

        INCLUDE "proteus.inc"

MON_STACK   EQU $00FF          ; processor stack grows down from here
BASIC8K_COLD EQU $C000         ; the 8K BASIC's cold start

        ORG $F800

* ---------------------------------------------------------------------
* MON_RESET: reset entry. Sets the stack, acknowledges any stale key and
* starts the 8K BASIC. Never returns.
* ---------------------------------------------------------------------
MON_RESET
        LDS #MON_STACK
        CLR KBD_FLAG
        JMP BASIC8K_COLD

* ---------------------------------------------------------------------
* MON_RTI: interrupts that the monitor does not use return at once.
* ---------------------------------------------------------------------
MON_RTI
        RTI

        ORG VEC_SCI
        FDB MON_RTI             ; SCI
        FDB MON_RTI             ; timer overflow
        FDB MON_RTI             ; output compare
        FDB MON_RTI             ; input capture
        FDB MON_RTI             ; IRQ
        FDB MON_RTI             ; SWI
        FDB MON_RESET           ; NMI
        FDB MON_RESET           ; reset
