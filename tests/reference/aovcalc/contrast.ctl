CONTRAST.OUT
Three orthogonal contrasts on four groups, weights not scaled
END
ANALYSIS ANOVA
DESIGN GS
LEVELS 4 5
CONTRAST G 3 -1 -1 -1
CONTRAST G 0 2 -1 -1
CONTRAST G 0 0 1 -1
DATA contrast.dat
