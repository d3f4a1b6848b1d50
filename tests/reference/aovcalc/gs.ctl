GS.OUT
One between factor: three groups of five
END
ANALYSIS ANOVA
DESIGN GS
LEVELS 3 5
DATA gs.dat
