TRENDWCOV.OUT
Trend of a five-level within factor after a covariate
END
ANALYSIS ANOVA
DESIGN GSW
LEVELS 3 4 5
COVARIATES 1
TREND W
DATA trendwcov.dat
