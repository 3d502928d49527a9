* Floating-point package: SQR, SIN, COS, TAN, ATN, LOG, EXP, power and RND.
