GSCOV2.OUT
Analysis of covariance: three groups of six, two covariates
END
ANALYSIS ANOVA
DESIGN GS
LEVELS 3 6
COVARIATES 2
NAMES score pretest iq
DATA gscov2.dat
