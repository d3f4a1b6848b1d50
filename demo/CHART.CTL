CHART.OUT
Reading speed of three groups of pupils over five sessions
Design GSW: 3 groups, 4 pupils per group, 5 sessions
Factor G: teaching method (1 phonics, 2 whole word, 3 mixed)
Factor W: sessions, one week apart (weeks 1 to 5)
Dependent variable: words read aloud per minute
Sample data for trying the chart of means: the values are made up
END
ANALYSIS ANOVA
DESIGN GSW
LEVELS 3 4 5
NAMES words
DATA
10.5
14.0
16.0
19.5
23.0
13.0
15.0
18.5
22.0
24.5
12.5
16.0
19.5
22.0
25.5
11.5
15.0
17.5
21.0
23.0
13.0
13.5
15.5
17.5
18.5
14.0
16.0
18.0
19.0
21.0
15.0
17.0
18.0
20.0
20.5
14.0
15.0
17.0
17.5
19.5
11.0
13.8
16.5
18.2
21.0
13.5
16.2
18.0
20.8
22.0
14.5
16.2
19.0
20.2
23.0
12.5
15.2
16.5
19.2
22.0
