AB.OUT
No subjects factor: one value per cell, AB the error
END
ANALYSIS ANOVA
DESIGN AB
LEVELS 3 4
DATA ab.dat
