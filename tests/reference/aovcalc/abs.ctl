ABS.OUT
Two between factors, four subjects per cell
END
ANALYSIS ANOVA
DESIGN ABS
LEVELS 2 3 4
DATA abs.dat
