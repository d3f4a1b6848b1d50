ANCOVA.OUT
Reading speed after one term by three teaching methods
Design GS: 3 methods, 6 pupils per method
Dependent variable: words read aloud per minute at the end of the term
Covariate: words per minute at the start of the term (pretest)
Sample data for trying the package: the values are made up
END OF TITLES
ANALYSIS ANOVA
DESIGN GS
LEVELS 3 6
COVARIATES 1
NAMES words pretest
DATA ANCOVA.DAT
