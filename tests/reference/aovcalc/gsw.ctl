GSW.OUT
Mixed: two groups of four subjects, three occasions
END
ANALYSIS ANOVA
DESIGN GSW
LEVELS 2 4 3
DATA gsw.dat
