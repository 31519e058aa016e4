#!/usr/bin/python3
# Writes normal_reference.txt: exact standard normal quantiles and
# distribution values from scipy, the reference the approximation tests
# read. Made with: apt-get install python3-scipy && /usr/bin/python3 make_normal_reference.py > normal_reference.txt
import scipy
from scipy.stats import norm

print("# scipy %s norm.ppf / norm.cdf; lines: q <p> <x> | p <x> <P(X<=x)>" % scipy.__version__)
ps = [1e-7, 3e-5, 1e-4, 1e-3, 0.01, 0.025, 0.05, 0.1, 0.2, 0.3, 0.4, 0.45, 0.5,
      0.55, 0.6, 0.7, 0.8, 0.9, 0.95, 0.975, 0.99, 0.999, 0.9999, 0.9999997]
for p in ps:
    print("q %.17g %.17g" % (p, norm.ppf(p)))
x = -8.0
while x <= 8.0 + 1e-9:
    print("p %.17g %.17g" % (x, norm.cdf(x)))
    x += 0.25
