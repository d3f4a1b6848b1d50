DUMMY.OUT
Treatment groups coded as dummy variables
END
1 0 0
0 1 0
0 0 1
