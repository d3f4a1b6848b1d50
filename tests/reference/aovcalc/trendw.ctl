TRENDW.OUT
Trend of a five-level within factor, three groups of four subjects
END
ANALYSIS ANOVA
DESIGN GSW
LEVELS 3 4 5
TREND W
DATA trendw.dat
