GSCONT.OUT
Three groups of six with a continuous factor after the groups
END
ANALYSIS ANOVA
DESIGN GS
LEVELS 3 6
CONTINUOUS 1
DATA gscont.dat
