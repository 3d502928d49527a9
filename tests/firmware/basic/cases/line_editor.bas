CLS
#! press PRINT "ABX\x08C"\n
#! press PRINT 5\e
PRINT 6
\xD0\xD2\xC9\xCE\xD4 \xC1\xC2\xD3(-2);"\xC1"
