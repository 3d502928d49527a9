#! 8k
CLS
A$="HELLO":B$=" WORLD":C$=A$+B$:PRINT C$;LEN(C$);LEN("")
PRINT LEFT$(A$,2);"/";RIGHT$(A$,3);"/";MID$(A$,2,3);"/";MID$(A$,4);"/"
PRINT LEFT$(A$,0);"/";LEFT$(A$,9);"/";MID$(A$,6);"/";RIGHT$("",2);"/"
PRINT ASC("A");CHR$(66);STR$(-12.5);"/";STR$(7);"/";VAL(" 12.5X");VAL("X")
PRINT "ABC"<"ABD";"AB"<"ABC";"B">"ABC";"X"="X";""<"A";"A"<>"A"
PRINT MID$(A$,0)
PRINT ASC("")
