REGR.OUT
Test score on age, then on hours of practice and motivation
Hierarchical entry: age first, then practice and motivation
END
ANALYSIS REGRESSION
VARIABLES 4
NAMES score age hours motiv
DEPENDENT score
STEP age
STEP hours motiv
* 99 marks hours not recorded
MISSING hours 0 40
DATA REGR.DAT
