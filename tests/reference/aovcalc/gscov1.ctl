GSCOV1.OUT
Analysis of covariance: three groups of six, one covariate
END
ANALYSIS ANOVA
DESIGN GS
LEVELS 3 6
COVARIATES 1
DATA gscov1.dat
