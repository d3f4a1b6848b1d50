GSWZCOV.OUT
Two crossed within factors and a covariate measured at every occasion
END
ANALYSIS ANOVA
DESIGN GSWZ
LEVELS 2 3 3 2
COVARIATES 1
DATA gswzcov.dat
