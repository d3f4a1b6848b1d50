HIER3.OUT
Test score on age, then practice and motivation, then sleep
The combined index of step 3 is age plus twice the hours
END
ANALYSIS REGRESSION
VARIABLES 7
NAMES score age hours motiv combo sleep note
DEPENDENT score
STEP age
STEP hours motiv
STEP combo sleep
MISSING score 0 100
MISSING age 5 90
MISSING hours 0 40
MISSING motiv 1 7
MISSING combo 0 500
MISSING sleep 0 24
MISSING note 1 5
DATA hier3.dat
