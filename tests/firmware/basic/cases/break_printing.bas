#! 8k
10 PRINT "ROUND";I;:I=I+1:GOTO 10
RUN
#! cycles 300000
#! press \e
CLS:PRINT I>10
