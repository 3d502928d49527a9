10 K$=INKEY$:IF K$="" THEN 10
20 PRINT "KEY ";K$:GOTO 10
CLS:RUN
#! cycles 200000
#! press Q
#! cycles 100000
#! press \e
