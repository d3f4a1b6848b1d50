ANOVA.OUT
Reading speed of three groups of pupils over five sessions
Design GSW: 3 groups, 4 subjects per group, 5 sessions
Factor G: teaching method (1 phonics, 2 whole word, 3 mixed)
Factor S: pupils within groups, 4 per group, 12 in all
Factor W: sessions, one week apart (weeks 1 to 5)
Dependent variable: words read aloud per minute
Covariate: none
Contrasts on G: phonics against the others; whole word against mixed
Trend on W: linear, quadratic and cubic components
Data: one line per pupil and session, group by group, sessions fastest
Missing values: none
Recorded by the reading clinic, autumn term
Sample data for trying the package: the values are made up
END OF TITLES
ANALYSIS ANOVA
* Groups, then pupils within each group, then sessions (the last letter fastest)
DESIGN GSW
LEVELS 3 4 5
NAMES words
* Phonics against the other two; whole word against mixed
CONTRAST G 2 -1 -1
CONTRAST G 0 1 -1
TREND W
DATA ANOVA.DAT
