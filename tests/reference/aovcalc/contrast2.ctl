CONTRAST2.OUT
Two orthogonal contrasts on four groups, no remainder
END
ANALYSIS ANOVA
DESIGN GS
LEVELS 4 5
CONTRAST G 1 1 -1 -1
CONTRAST G 1 -1 0 0
DATA contrast2.dat
