REGR.OUT
Hours of practice and test score, with age as a covariate
Hierarchical entry: age first, then practice
END
3 1 24
5 2 31
