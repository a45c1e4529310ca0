Tavrelo Model Export V1.00 text
Name ball
center 0 0 0
x axis 1 0 0
y axis 0 1 0
z axis 0 0 1
Transform
1 0 0 0
0 1 0 0
0 0 1 0
0 0 0 1
World Vertices 86
0.0000 0.0000 8.0000
1.5307 0.0000 7.3910
1.3257 1.5307 7.3910
0.7654 2.6513 7.3910
0.0000 3.0615 7.3910
-0.7654 2.6513 7.3910
-1.3257 1.5307 7.3910
-1.5307 0.0000 7.3910
-1.3257 -1.5307 7.3910
-0.7654 -2.6513 7.3910
0.0000 -3.0615 7.3910
0.7654 -2.6513 7.3910
1.3257 -1.5307 7.3910
2.8284 0.0000 5.6569
2.4495 2.8284 5.6569
1.4142 4.8990 5.6569
0.0000 5.6569 5.6569
-1.4142 4.8990 5.6569
-2.4495 2.8284 5.6569
-2.8284 0.0000 5.6569
-2.4495 -2.8284 5.6569
-1.4142 -4.8990 5.6569
0.0000 -5.6569 5.6569
1.4142 -4.8990 5.6569
2.4495 -2.8284 5.6569
3.6955 0.0000 3.0615
3.2004 3.6955 3.0615
1.8478 6.4008 3.0615
0.0000 7.3910 3.0615
-1.8478 6.4008 3.0615
-3.2004 3.6955 3.0615
-3.6955 0.0000 3.0615
-3.2004 -3.6955 3.0615
-1.8478 -6.4008 3.0615
0.0000 -7.3910 3.0615
1.8478 -6.4008 3.0615
3.2004 -3.6955 3.0615
4.0000 0.0000 0.0000
3.4641 4.0000 0.0000
2.0000 6.9282 0.0000
0.0000 8.0000 0.0000
-2.0000 6.9282 0.0000
-3.4641 4.0000 0.0000
-4.0000 0.0000 0.0000
-3.4641 -4.0000 0.0000
-2.0000 -6.9282 0.0000
0.0000 -8.0000 0.0000
2.0000 -6.9282 0.0000
3.4641 -4.0000 0.0000
3.6955 0.0000 -3.0615
3.2004 3.6955 -3.0615
1.8478 6.4008 -3.0615
0.0000 7.3910 -3.0615
-1.8478 6.4008 -3.0615
-3.2004 3.6955 -3.0615
-3.6955 0.0000 -3.0615
-3.2004 -3.6955 -3.0615
-1.8478 -6.4008 -3.0615
0.0000 -7.3910 -3.0615
1.8478 -6.4008 -3.0615
3.2004 -3.6955 -3.0615
2.8284 0.0000 -5.6569
2.4495 2.8284 -5.6569
1.4142 4.8990 -5.6569
0.0000 5.6569 -5.6569
-1.4142 4.8990 -5.6569
-2.4495 2.8284 -5.6569
-2.8284 0.0000 -5.6569
-2.4495 -2.8284 -5.6569
-1.4142 -4.8990 -5.6569
0.0000 -5.6569 -5.6569
1.4142 -4.8990 -5.6569
2.4495 -2.8284 -5.6569
1.5307 0.0000 -7.3910
1.3257 1.5307 -7.3910
0.7654 2.6513 -7.3910
0.0000 3.0615 -7.3910
-0.7654 2.6513 -7.3910
-1.3257 1.5307 -7.3910
-1.5307 0.0000 -7.3910
-1.3257 -1.5307 -7.3910
-0.7654 -2.6513 -7.3910
0.0000 -3.0615 -7.3910
0.7654 -2.6513 -7.3910
1.3257 -1.5307 -7.3910
0.0000 0.0000 -8.0000
Texture Vertices 86
0.5000 1.0000
0.6913 0.9619
0.6657 0.9619
0.5957 0.9619
0.5000 0.9619
0.4043 0.9619
0.3343 0.9619
0.3087 0.9619
0.3343 0.9619
0.4043 0.9619
0.5000 0.9619
0.5957 0.9619
0.6657 0.9619
0.8536 0.8536
0.8062 0.8536
0.6768 0.8536
0.5000 0.8536
0.3232 0.8536
0.1938 0.8536
0.1464 0.8536
0.1938 0.8536
0.3232 0.8536
0.5000 0.8536
0.6768 0.8536
0.8062 0.8536
0.9619 0.6913
0.9001 0.6913
0.7310 0.6913
0.5000 0.6913
0.2690 0.6913
0.0999 0.6913
0.0381 0.6913
0.0999 0.6913
0.2690 0.6913
0.5000 0.6913
0.7310 0.6913
0.9001 0.6913
1.0000 0.5000
0.9330 0.5000
0.7500 0.5000
0.5000 0.5000
0.2500 0.5000
0.0670 0.5000
0.0000 0.5000
0.0670 0.5000
0.2500 0.5000
0.5000 0.5000
0.7500 0.5000
0.9330 0.5000
0.9619 0.3087
0.9001 0.3087
0.7310 0.3087
0.5000 0.3087
0.2690 0.3087
0.0999 0.3087
0.0381 0.3087
0.0999 0.3087
0.2690 0.3087
0.5000 0.3087
0.7310 0.3087
0.9001 0.3087
0.8536 0.1464
0.8062 0.1464
0.6768 0.1464
0.5000 0.1464
0.3232 0.1464
0.1938 0.1464
0.1464 0.1464
0.1938 0.1464
0.3232 0.1464
0.5000 0.1464
0.6768 0.1464
0.8062 0.1464
0.6913 0.0381
0.6657 0.0381
0.5957 0.0381
0.5000 0.0381
0.4043 0.0381
0.3343 0.0381
0.3087 0.0381
0.3343 0.0381
0.4043 0.0381
0.5000 0.0381
0.5957 0.0381
0.6657 0.0381
0.5000 0.0000
Faces 168
Face verts 3 flags 0 mat 0
<1,1> <2,2> <0,0>
Face verts 3 flags 0 mat 1
<2,2> <3,3> <0,0>
Face verts 3 flags 0 mat 2
<3,3> <4,4> <0,0>
Face verts 3 flags 0 mat 3
<4,4> <5,5> <0,0>
Face verts 3 flags 0 mat 4
<5,5> <6,6> <0,0>
Face verts 3 flags 0 mat 5
<6,6> <7,7> <0,0>
Face verts 3 flags 0 mat 0
<7,7> <8,8> <0,0>
Face verts 3 flags 0 mat 1
<8,8> <9,9> <0,0>
Face verts 3 flags 0 mat 2
<9,9> <10,10> <0,0>
Face verts 3 flags 0 mat 3
<10,10> <11,11> <0,0>
Face verts 3 flags 0 mat 4
<11,11> <12,12> <0,0>
Face verts 3 flags 0 mat 5
<12,12> <1,1> <0,0>
Face verts 3 flags 0 mat 0
<14,14> <2,2> <1,1>
Face verts 3 flags 0 mat 0
<13,13> <14,14> <1,1>
Face verts 3 flags 0 mat 1
<15,15> <3,3> <2,2>
Face verts 3 flags 0 mat 1
<14,14> <15,15> <2,2>
Face verts 3 flags 0 mat 2
<16,16> <4,4> <3,3>
Face verts 3 flags 0 mat 2
<15,15> <16,16> <3,3>
Face verts 3 flags 0 mat 3
<17,17> <5,5> <4,4>
Face verts 3 flags 0 mat 3
<16,16> <17,17> <4,4>
Face verts 3 flags 0 mat 4
<18,18> <6,6> <5,5>
Face verts 3 flags 0 mat 4
<17,17> <18,18> <5,5>
Face verts 3 flags 0 mat 5
<19,19> <7,7> <6,6>
Face verts 3 flags 0 mat 5
<18,18> <19,19> <6,6>
Face verts 3 flags 0 mat 0
<20,20> <8,8> <7,7>
Face verts 3 flags 0 mat 0
<19,19> <20,20> <7,7>
Face verts 3 flags 0 mat 1
<21,21> <9,9> <8,8>
Face verts 3 flags 0 mat 1
<20,20> <21,21> <8,8>
Face verts 3 flags 0 mat 2
<22,22> <10,10> <9,9>
Face verts 3 flags 0 mat 2
<21,21> <22,22> <9,9>
Face verts 3 flags 0 mat 3
<23,23> <11,11> <10,10>
Face verts 3 flags 0 mat 3
<22,22> <23,23> <10,10>
Face verts 3 flags 0 mat 4
<24,24> <12,12> <11,11>
Face verts 3 flags 0 mat 4
<23,23> <24,24> <11,11>
Face verts 3 flags 0 mat 5
<13,13> <1,1> <12,12>
Face verts 3 flags 0 mat 5
<24,24> <13,13> <12,12>
Face verts 3 flags 0 mat 0
<26,26> <14,14> <13,13>
Face verts 3 flags 0 mat 0
<25,25> <26,26> <13,13>
Face verts 3 flags 0 mat 1
<27,27> <15,15> <14,14>
Face verts 3 flags 0 mat 1
<26,26> <27,27> <14,14>
Face verts 3 flags 0 mat 2
<28,28> <16,16> <15,15>
Face verts 3 flags 0 mat 2
<27,27> <28,28> <15,15>
Face verts 3 flags 0 mat 3
<29,29> <17,17> <16,16>
Face verts 3 flags 0 mat 3
<28,28> <29,29> <16,16>
Face verts 3 flags 0 mat 4
<30,30> <18,18> <17,17>
Face verts 3 flags 0 mat 4
<29,29> <30,30> <17,17>
Face verts 3 flags 0 mat 5
<31,31> <19,19> <18,18>
Face verts 3 flags 0 mat 5
<30,30> <31,31> <18,18>
Face verts 3 flags 0 mat 0
<32,32> <20,20> <19,19>
Face verts 3 flags 0 mat 0
<31,31> <32,32> <19,19>
Face verts 3 flags 0 mat 1
<33,33> <21,21> <20,20>
Face verts 3 flags 0 mat 1
<32,32> <33,33> <20,20>
Face verts 3 flags 0 mat 2
<34,34> <22,22> <21,21>
Face verts 3 flags 0 mat 2
<33,33> <34,34> <21,21>
Face verts 3 flags 0 mat 3
<35,35> <23,23> <22,22>
Face verts 3 flags 0 mat 3
<34,34> <35,35> <22,22>
Face verts 3 flags 0 mat 4
<36,36> <24,24> <23,23>
Face verts 3 flags 0 mat 4
<35,35> <36,36> <23,23>
Face verts 3 flags 0 mat 5
<25,25> <13,13> <24,24>
Face verts 3 flags 0 mat 5
<36,36> <25,25> <24,24>
Face verts 3 flags 0 mat 0
<38,38> <26,26> <25,25>
Face verts 3 flags 0 mat 0
<37,37> <38,38> <25,25>
Face verts 3 flags 0 mat 1
<39,39> <27,27> <26,26>
Face verts 3 flags 0 mat 1
<38,38> <39,39> <26,26>
Face verts 3 flags 0 mat 2
<40,40> <28,28> <27,27>
Face verts 3 flags 0 mat 2
<39,39> <40,40> <27,27>
Face verts 3 flags 0 mat 3
<41,41> <29,29> <28,28>
Face verts 3 flags 0 mat 3
<40,40> <41,41> <28,28>
Face verts 3 flags 0 mat 4
<42,42> <30,30> <29,29>
Face verts 3 flags 0 mat 4
<41,41> <42,42> <29,29>
Face verts 3 flags 0 mat 5
<43,43> <31,31> <30,30>
Face verts 3 flags 0 mat 5
<42,42> <43,43> <30,30>
Face verts 3 flags 0 mat 0
<44,44> <32,32> <31,31>
Face verts 3 flags 0 mat 0
<43,43> <44,44> <31,31>
Face verts 3 flags 0 mat 1
<45,45> <33,33> <32,32>
Face verts 3 flags 0 mat 1
<44,44> <45,45> <32,32>
Face verts 3 flags 0 mat 2
<46,46> <34,34> <33,33>
Face verts 3 flags 0 mat 2
<45,45> <46,46> <33,33>
Face verts 3 flags 0 mat 3
<47,47> <35,35> <34,34>
Face verts 3 flags 0 mat 3
<46,46> <47,47> <34,34>
Face verts 3 flags 0 mat 4
<48,48> <36,36> <35,35>
Face verts 3 flags 0 mat 4
<47,47> <48,48> <35,35>
Face verts 3 flags 0 mat 5
<37,37> <25,25> <36,36>
Face verts 3 flags 0 mat 5
<48,48> <37,37> <36,36>
Face verts 3 flags 0 mat 0
<50,50> <38,38> <37,37>
Face verts 3 flags 0 mat 0
<49,49> <50,50> <37,37>
Face verts 3 flags 0 mat 1
<51,51> <39,39> <38,38>
Face verts 3 flags 0 mat 1
<50,50> <51,51> <38,38>
Face verts 3 flags 0 mat 2
<52,52> <40,40> <39,39>
Face verts 3 flags 0 mat 2
<51,51> <52,52> <39,39>
Face verts 3 flags 0 mat 3
<53,53> <41,41> <40,40>
Face verts 3 flags 0 mat 3
<52,52> <53,53> <40,40>
Face verts 3 flags 0 mat 4
<54,54> <42,42> <41,41>
Face verts 3 flags 0 mat 4
<53,53> <54,54> <41,41>
Face verts 3 flags 0 mat 5
<55,55> <43,43> <42,42>
Face verts 3 flags 0 mat 5
<54,54> <55,55> <42,42>
Face verts 3 flags 0 mat 0
<56,56> <44,44> <43,43>
Face verts 3 flags 0 mat 0
<55,55> <56,56> <43,43>
Face verts 3 flags 0 mat 1
<57,57> <45,45> <44,44>
Face verts 3 flags 0 mat 1
<56,56> <57,57> <44,44>
Face verts 3 flags 0 mat 2
<58,58> <46,46> <45,45>
Face verts 3 flags 0 mat 2
<57,57> <58,58> <45,45>
Face verts 3 flags 0 mat 3
<59,59> <47,47> <46,46>
Face verts 3 flags 0 mat 3
<58,58> <59,59> <46,46>
Face verts 3 flags 0 mat 4
<60,60> <48,48> <47,47>
Face verts 3 flags 0 mat 4
<59,59> <60,60> <47,47>
Face verts 3 flags 0 mat 5
<49,49> <37,37> <48,48>
Face verts 3 flags 0 mat 5
<60,60> <49,49> <48,48>
Face verts 3 flags 0 mat 0
<62,62> <50,50> <49,49>
Face verts 3 flags 0 mat 0
<61,61> <62,62> <49,49>
Face verts 3 flags 0 mat 1
<63,63> <51,51> <50,50>
Face verts 3 flags 0 mat 1
<62,62> <63,63> <50,50>
Face verts 3 flags 0 mat 2
<64,64> <52,52> <51,51>
Face verts 3 flags 0 mat 2
<63,63> <64,64> <51,51>
Face verts 3 flags 0 mat 3
<65,65> <53,53> <52,52>
Face verts 3 flags 0 mat 3
<64,64> <65,65> <52,52>
Face verts 3 flags 0 mat 4
<66,66> <54,54> <53,53>
Face verts 3 flags 0 mat 4
<65,65> <66,66> <53,53>
Face verts 3 flags 0 mat 5
<67,67> <55,55> <54,54>
Face verts 3 flags 0 mat 5
<66,66> <67,67> <54,54>
Face verts 3 flags 0 mat 0
<68,68> <56,56> <55,55>
Face verts 3 flags 0 mat 0
<67,67> <68,68> <55,55>
Face verts 3 flags 0 mat 1
<69,69> <57,57> <56,56>
Face verts 3 flags 0 mat 1
<68,68> <69,69> <56,56>
Face verts 3 flags 0 mat 2
<70,70> <58,58> <57,57>
Face verts 3 flags 0 mat 2
<69,69> <70,70> <57,57>
Face verts 3 flags 0 mat 3
<71,71> <59,59> <58,58>
Face verts 3 flags 0 mat 3
<70,70> <71,71> <58,58>
Face verts 3 flags 0 mat 4
<72,72> <60,60> <59,59>
Face verts 3 flags 0 mat 4
<71,71> <72,72> <59,59>
Face verts 3 flags 0 mat 5
<61,61> <49,49> <60,60>
Face verts 3 flags 0 mat 5
<72,72> <61,61> <60,60>
Face verts 3 flags 0 mat 0
<74,74> <62,62> <61,61>
Face verts 3 flags 0 mat 0
<73,73> <74,74> <61,61>
Face verts 3 flags 0 mat 1
<75,75> <63,63> <62,62>
Face verts 3 flags 0 mat 1
<74,74> <75,75> <62,62>
Face verts 3 flags 0 mat 2
<76,76> <64,64> <63,63>
Face verts 3 flags 0 mat 2
<75,75> <76,76> <63,63>
Face verts 3 flags 0 mat 3
<77,77> <65,65> <64,64>
Face verts 3 flags 0 mat 3
<76,76> <77,77> <64,64>
Face verts 3 flags 0 mat 4
<78,78> <66,66> <65,65>
Face verts 3 flags 0 mat 4
<77,77> <78,78> <65,65>
Face verts 3 flags 0 mat 5
<79,79> <67,67> <66,66>
Face verts 3 flags 0 mat 5
<78,78> <79,79> <66,66>
Face verts 3 flags 0 mat 0
<80,80> <68,68> <67,67>
Face verts 3 flags 0 mat 0
<79,79> <80,80> <67,67>
Face verts 3 flags 0 mat 1
<81,81> <69,69> <68,68>
Face verts 3 flags 0 mat 1
<80,80> <81,81> <68,68>
Face verts 3 flags 0 mat 2
<82,82> <70,70> <69,69>
Face verts 3 flags 0 mat 2
<81,81> <82,82> <69,69>
Face verts 3 flags 0 mat 3
<83,83> <71,71> <70,70>
Face verts 3 flags 0 mat 3
<82,82> <83,83> <70,70>
Face verts 3 flags 0 mat 4
<84,84> <72,72> <71,71>
Face verts 3 flags 0 mat 4
<83,83> <84,84> <71,71>
Face verts 3 flags 0 mat 5
<73,73> <61,61> <72,72>
Face verts 3 flags 0 mat 5
<84,84> <73,73> <72,72>
Face verts 3 flags 0 mat 0
<85,85> <74,74> <73,73>
Face verts 3 flags 0 mat 1
<85,85> <75,75> <74,74>
Face verts 3 flags 0 mat 2
<85,85> <76,76> <75,75>
Face verts 3 flags 0 mat 3
<85,85> <77,77> <76,76>
Face verts 3 flags 0 mat 4
<85,85> <78,78> <77,77>
Face verts 3 flags 0 mat 5
<85,85> <79,79> <78,78>
Face verts 3 flags 0 mat 0
<85,85> <80,80> <79,79>
Face verts 3 flags 0 mat 1
<85,85> <81,81> <80,80>
Face verts 3 flags 0 mat 2
<85,85> <82,82> <81,81>
Face verts 3 flags 0 mat 3
<85,85> <83,83> <82,82>
Face verts 3 flags 0 mat 4
<85,85> <84,84> <83,83>
Face verts 3 flags 0 mat 5
<85,85> <73,73> <84,84>
mat# 0
shader: phong facet: auto32
rgb 1,0.2,0.2
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
mat# 1
shader: phong facet: auto32
rgb 1,1,1
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
mat# 2
shader: phong facet: auto32
rgb 0.2,0.45,1
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
mat# 3
shader: phong facet: auto32
rgb 1,0.9,0.1
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
mat# 4
shader: phong facet: auto32
rgb 0.2,0.9,0.3
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
mat# 5
shader: phong facet: auto32
rgb 1,0.55,0.1
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
END
