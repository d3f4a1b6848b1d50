DUMMY.OUT
Treatment groups coded as dummy variables
END
ANALYSIS DUMMY
VARIABLES 2
NAMES group score
* 0 marks a group not recorded
MISSING group 1 3
CODE group DUMMY
WRITE DUMMY.NEW
DATA DUMMY.DAT
