ANOVA.OUT
Reading speed of three groups of pupils over five sessions
Design GSW: 3 groups, 4 subjects per group, 5 sessions
END OF TITLES
12.0
14.5
15.0
17.5
19.0
