#! 8k
CLS
10 GOTO 10
RUN
#! cycles 200000
#! press \e
20 REM
CONT
GOTO 10
#! cycles 200000
#! press \x03
LIST
