10 A$="HELLO":B$=" WORLD"
20 C$=A$+B$:PRINT C$;"!"
30 PRINT A$<B$;A$="HELLO";"ABC"<"ABD";"AB"<"ABC";"B">"AB"
40 DIM N$(3):N$(1)="ONE":N$(3)="THREE"
50 FOR I=0 TO 3:PRINT "[";N$(I);"]";:NEXT:PRINT
60 A$=A$:PRINT A$;"":D$=C$:C$="":PRINT D$;C$;".";LEN(D$);LEN(C$)
70 PRINT "Q"+5
CLS:RUN
A=B$
