SW.OUT
Repeated measures: six subjects, four occasions
END
ANALYSIS ANOVA
DESIGN SW
LEVELS 6 4
DATA sw.dat
