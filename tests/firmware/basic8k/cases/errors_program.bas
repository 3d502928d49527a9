10 A=7:PRINT "START"
20 B=A/0
CLS:RUN
PRINT A;B
20 A$="X":B$=A$+(A$+(A$+(A$+(A$+(A$+(A$+(A$+(A$))))))))
RUN
