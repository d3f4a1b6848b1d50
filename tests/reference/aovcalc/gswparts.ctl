GSWPARTS.OUT
Contrasts on three groups and trend over five sessions
END
ANALYSIS ANOVA
DESIGN GSW
LEVELS 3 4 5
TREND W
CONTRAST G 2 -1 -1
CONTRAST G 0 1 -1
DATA gswparts.dat
