Teil	Merkmal	Bezeichnung	Sollwert	Obere Toleranz	Untere Toleranz	Istwert
P1	10	Bohrung	12,500	0,0125	-0,0125	12,503
P1	20	Nut	5	0,1	-0,1	5,02
P2	10	Bohrung	12,500	0,0125	-0,0125	12,497
