TRENDG.OUT
Trend of a five-level between factor, four subjects per level
END
ANALYSIS ANOVA
DESIGN GS
LEVELS 5 4
TREND G
DATA trendg.dat
