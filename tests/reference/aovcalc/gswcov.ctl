GSWCOV.OUT
Mixed design with a covariate per subject and one per occasion
END
ANALYSIS ANOVA
DESIGN GSW
LEVELS 2 4 3
COVARIATES 2
NAMES score base temp
DATA gswcov.dat
