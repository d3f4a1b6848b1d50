GSWZ.OUT
Mixed: two groups of three subjects, two crossed within factors
END
ANALYSIS ANOVA
DESIGN GSWZ
LEVELS 2 3 3 2
DATA gswz.dat
