CODED.OUT
Group, level and site coded for a regression
END
ANALYSIS DUMMY
VARIABLES 4
NAMES score group level site
MISSING group 1 20
MISSING level 1 3
CODE group ORTHOGONAL
CODE level DUMMY
CODE site EFFECT
WRITE CODED.NEW
DATA coded.dat
