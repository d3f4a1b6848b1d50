EMPTYSTEP.OUT
Test score on age and practice, then the combined index alone,
then motivation and sleep
END
ANALYSIS REGRESSION
VARIABLES 7
NAMES score age hours motiv combo sleep note
DEPENDENT score
STEP age hours
STEP combo
STEP motiv sleep
MISSING score 0 100
MISSING age 5 90
MISSING hours 0 40
MISSING motiv 1 7
MISSING combo 0 500
MISSING sleep 0 24
MISSING note 1 5
DATA emptystep.dat
